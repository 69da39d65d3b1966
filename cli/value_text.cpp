// SPDX-License-Identifier: GPL-3.0-or-later
#include "value_text.h"

#include <algorithm>
#include <array>

#include "quantities.h"

namespace ampelora::cli {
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

// A number possibly followed by a prefix: the number's parts and the prefix's power.
bool parsePrefixed(std::string_view t, Number& n, int& power) {
  if (parseNumber(t, n)) {
    power = 0;
    return true;
  }
  for (const Prefix& p : kPrefixes) {
    if (t.size() > p.text.size() && t.ends_with(p.text) &&
        parseNumber(t.substr(0, t.size() - p.text.size()), n)) {
      power = p.power;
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

}  // namespace

FieldText toFieldText(Field f, std::string_view value, char separator, std::string& out) {
  Number n;
  int power = 0;
  std::string_view number = value;  // the value without its unit
  bool found = parsePrefixed(value, n, power);
  if (!found) {
    for (const Unit& unit : kUnitTexts) {
      if (value.size() <= unit.text.size() || !value.ends_with(unit.text)) continue;
      number = value.substr(0, value.size() - unit.text.size());
      if (!parsePrefixed(number, n, power)) continue;
      if (!belongsTo(unit, f)) {
        out.clear();
        return {false, unit.text};
      }
      found = true;
      break;
    }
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

}  // namespace ampelora::cli
