// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "numbers/numtext.h"
#include "printable.h"
#include "quantities.h"

namespace ampelora::loadlist {
namespace {

// Every unit a value may carry, longest first where one ends another ("VA" and "A").
struct Unit {
  std::string_view text;
  Field owner;  // for "V", also U
};
constexpr std::array<Unit, 9> kUnitTexts{{
    {"var", Field::Q},
    {"VAr", Field::Q},
    {"VAR", Field::Q},
    {"deg", Field::PHI},
    {"VA", Field::S},
    {"\u00b0", Field::PHI},  // °
    {"W", Field::P},
    {"A", Field::I},
    {"V", Field::V},
}};

// k, sin and tan own no unit, so every unit is foreign to them.
bool belongsTo(const Unit& unit, Field f) {
  if (unit.owner == Field::V) return f == Field::V || f == Field::U;
  return unit.owner == f;
}

// The prefixes and their powers of ten.
struct Prefix {
  std::string_view text;
  int power;
};
constexpr std::array<Prefix, 7> kPrefixes{{{"G", 9},
                                           {"M", 6},
                                           {"k", 3},
                                           {"m", -3},
                                           {"u", -6},
                                           {"\u00b5", -6},    // µ micro sign
                                           {"\u03bc", -6}}};  // μ Greek mu

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number by the reading rule's form, with either separator.
struct Number {
  std::string_view sign, integer, fraction, exponent;  // exponent: from 'e'/'E' on
  char separator = 0;                                  // 0: none
};

bool parseNumber(std::string_view t, Number& n) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  std::size_t end = t.size();
  while (end > i && t[end - 1] == ' ') --end;
  if (i < end && (t[i] == '+' || t[i] == '-')) n.sign = t.substr(i++, 1);
  const std::size_t intStart = i;
  while (i < end && isDigit(t[i])) ++i;
  n.integer = t.substr(intStart, i - intStart);
  if (i < end && (t[i] == '.' || t[i] == ',')) {
    n.separator = t[i++];
    const std::size_t fracStart = i;
    while (i < end && isDigit(t[i])) ++i;
    n.fraction = t.substr(fracStart, i - fracStart);
  }
  if (n.integer.empty() && n.separator == 0) return false;
  if (i < end && (t[i] == 'e' || t[i] == 'E')) {
    const std::size_t expStart = i++;
    if (i < end && (t[i] == '+' || t[i] == '-')) ++i;
    while (i < end && isDigit(t[i])) ++i;
    n.exponent = t.substr(expStart, i - expStart);
  }
  return i == end;
}

// The number with its decimal point moved by `power` places, in the window's
// separator; leading zeros of the integer part and trailing zeros of the fraction go.
void shifted(const Number& n, int power, char separator, std::string& out) {
  std::string digits;
  digits.reserve(n.integer.size() + n.fraction.size());
  digits.append(n.integer).append(n.fraction);
  const long point = static_cast<long>(n.integer.size()) + power;  // digits before it
  std::string integer, fraction;
  if (point <= 0) {
    integer = "0";
    fraction.assign(static_cast<std::size_t>(-point), '0');
    fraction += digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    integer = digits;
    integer.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    integer = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  const std::size_t firstDigit = std::min(integer.find_first_not_of('0'), integer.size() - 1);
  integer.erase(0, firstDigit);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

  out.assign(n.sign).append(integer);
  if (!fraction.empty()) out.append(1, separator).append(fraction);
  out.append(n.exponent);
}

// A number possibly followed by a prefix: the number's parts, the prefix's power and
// its text ("" without one).
bool parsePrefixed(std::string_view t, Number& n, int& power, std::string_view* prefix = nullptr) {
  if (parseNumber(t, n)) {
    power = 0;
    if (prefix != nullptr) *prefix = {};
    return true;
  }
  for (const Prefix& p : kPrefixes) {
    if (t.size() > p.text.size() && t.ends_with(p.text) &&
        parseNumber(t.substr(0, t.size() - p.text.size()), n)) {
      power = p.power;
      if (prefix != nullptr) *prefix = p.text;
      return true;
    }
  }
  return false;
}

// The text with its one kind of separator, if any, turned into the window's.
void withSeparator(std::string_view text, char separator, std::string& out) {
  out.assign(text);
  const bool point = out.find('.') != std::string::npos;
  const bool comma = out.find(',') != std::string::npos;
  if (point != comma) std::replace(out.begin(), out.end(), point ? '.' : ',', separator);
}

// The value without the blanks, no-break spaces and narrow no-break spaces that stand
// between two digits.
std::string_view withoutDigitGroups(std::string_view value, std::string& scratch) {
  const auto groupAt = [&](std::size_t i) -> std::size_t {  // the separator's length
    if (value[i] == ' ') return 1;
    if (value.substr(i).starts_with("\u00a0")) return 2;
    if (value.substr(i).starts_with("\u202f")) return 3;
    return 0;
  };
  std::size_t i = 1;
  for (; i + 1 < value.size(); ++i) {
    const std::size_t g = groupAt(i);
    if (g != 0 && isDigit(value[i - 1]) && i + g < value.size() && isDigit(value[i + g])) break;
  }
  if (i + 1 >= value.size()) return value;
  scratch.clear();
  for (std::size_t j = 0; j < value.size(); ++j) {
    const std::size_t g = j > 0 ? groupAt(j) : 0;
    if (g != 0 && isDigit(value[j - 1]) && j + g < value.size() && isDigit(value[j + g])) {
      j += g - 1;
      continue;
    }
    scratch.push_back(value[j]);
  }
  return scratch;
}

// Every unit text `f` accepts with its prefixes, for the hint.
std::vector<std::pair<std::string, int>> unitsOf(Field f) {
  std::vector<std::pair<std::string, int>> units;
  for (const Unit& unit : kUnitTexts) {
    if (!belongsTo(unit, f)) continue;
    units.emplace_back(std::string(unit.text), 0);
    if (unit.owner == Field::PHI) continue;  // no prefixed degrees
    for (const Prefix& p : kPrefixes)
      units.emplace_back(std::string(p.text) + std::string(unit.text), p.power);
  }
  return units;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t up = row[j];
      const std::size_t cost = a[i - 1] == b[j - 1]                 ? 0
                               : lower(a[i - 1]) == lower(b[j - 1]) ? 0
                                                                    : 1;
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The unit of `f` nearest to `unit`: the same letters in another case first.
std::string nearestUnit(Field f, std::string_view unit) {
  std::string best;
  std::size_t bestDistance = 3;  // no hint beyond two edits
  for (const auto& [text, power] : unitsOf(f)) {
    const std::size_t d = distance(unit, text);
    if (d < bestDistance) {
      best = text;
      bestDistance = d;
    }
  }
  return best;
}

// A text that may be a unit after a number: letters, µ, ° and the like, not an exponent.
bool looksLikeUnit(std::string_view s) {
  if (s.empty() || s.size() > 8 || s == "e" || s == "E") return false;
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (!(u >= 0x80 || (lower(c) >= 'a' && lower(c) <= 'z'))) return false;
  }
  return true;
}

}  // namespace

std::string unitProblem(Field f, const FieldText& t) {
  if (!t.foreignUnit.empty())
    return "l'unité " + std::string(t.foreignUnit) + " ne convient pas à " + nameOf(f);
  std::string text = "unité « " + printable(t.unknownUnit, 20) + " » inconnue pour " + nameOf(f);
  if (!t.hint.empty())
    text += " (" + t.hint + " ?)";
  else if (unitOf(f)[0] == '\0')
    text += std::string(" (") + nameOf(f) + " est sans unité)";
  return text;
}

int unitPower(Field f, std::string_view unit, FieldText& problem) {
  problem = {};
  if (unit.empty()) return 0;
  for (const auto& [text, power] : unitsOf(f))
    if (unit == text) return power;
  for (const Unit& u : kUnitTexts)
    for (std::size_t p = 0; p <= kPrefixes.size(); ++p) {
      const std::string text =
          (p < kPrefixes.size() ? std::string(kPrefixes[p].text) : "") + std::string(u.text);
      if (unit == text) {
        problem.ok = false;
        problem.foreignUnit = u.text;
        return 0;
      }
    }
  problem.ok = false;
  problem.unknownUnit = std::string(unit);
  problem.hint = nearestUnit(f, unit);
  return 0;
}

namespace {

// Digits with at most one '.' or ',' among them: the cell of most rows.
bool isPlainDecimal(std::string_view text) {
  bool digit = false, separator = false;
  for (const char c : text) {
    if (isDigit(c)) {
      digit = true;
    } else if ((c == '.' || c == ',') && !separator) {
      separator = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

FieldText toFieldText(Field f, std::string_view original, char separator, std::string& out,
                      int defaultPower) {
  // A plain decimal has no digit groups, prefix or unit: what the general way below does
  // with it, at once.
  if (isPlainDecimal(original)) {
    if (defaultPower == 0) {
      withSeparator(original, separator, out);
    } else {
      Number n;
      parseNumber(original, n);
      shifted(n, defaultPower, separator, out);
    }
    return {};
  }
  std::string scratch;
  const std::string_view value = withoutDigitGroups(original, scratch);
  Number n;
  int power = 0;
  std::string_view number = value;  // the value without its unit
  std::string_view prefix;
  bool found = parsePrefixed(value, n, power, &prefix);
  if (found && !prefix.empty() && unitOf(f)[0] == '\0') {
    // k, sin and tan are plain numbers: a prefix is a unit they do not have, not a
    // scale ("0,8m" is a typing slip, not 0,0008).
    out.clear();
    FieldText t;
    t.ok = false;
    t.unknownUnit = std::string(prefix);
    return t;
  }
  bool plain = found && power == 0;  // no prefix, no unit
  if (!found) {
    for (const Unit& unit : kUnitTexts) {
      if (value.size() <= unit.text.size() || !value.ends_with(unit.text)) continue;
      number = value.substr(0, value.size() - unit.text.size());
      if (!parsePrefixed(number, n, power)) continue;
      if (!belongsTo(unit, f)) {
        out.clear();
        FieldText t;
        t.ok = false;
        t.foreignUnit = unit.text;
        return t;
      }
      found = true;
      break;
    }
  }
  if (!found) {
    // A number followed by a text that no unit is: named, with the nearest unit.
    for (std::size_t k = 1; k < value.size(); ++k) {
      Number head;
      std::string_view unit = value.substr(k);
      while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
      while (!unit.empty() && unit.back() == ' ') unit.remove_suffix(1);
      if (!looksLikeUnit(unit) || !parseNumber(value.substr(0, k), head)) continue;
      out.clear();
      FieldText t;
      t.ok = false;
      t.unknownUnit = std::string(unit);
      t.hint = nearestUnit(f, unit);
      return t;
    }
  }
  if (plain && defaultPower != 0) {
    power = defaultPower;
  }
  if (found && power != 0) {
    shifted(n, power, separator, out);
  } else {
    // Without a prefix the text is typed as the user wrote it, blanks included (the
    // window keeps a typed text that it reads), less the unit.
    withSeparator(found ? number : value, separator, out);
  }
  return {};
}

std::optional<double> plainNumber(std::string_view text) {
  std::string scratch;
  std::string t(withoutDigitGroups(text, scratch));
  std::replace(t.begin(), t.end(), ',', '.');
  const ReadResult r = readNumber(t, '.');
  if (r.status != ReadStatus::Ok || t.find_first_not_of(' ') == std::string::npos)
    return std::nullopt;
  return r.value;
}

}  // namespace ampelora::loadlist
