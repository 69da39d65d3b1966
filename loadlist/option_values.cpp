// SPDX-License-Identifier: GPL-3.0-or-later
#include "option_values.h"

#include <cmath>

#include "numbers/numtext.h"
#include "printable.h"
#include "value_text.h"

namespace ampelora::loadlist {
namespace {

// A power or a voltage with its prefix and unit as a value of field `f` is written
// ("5kvar", "440V", "0,44kV"); positive and finite. `problem` tells a refused unit.
std::optional<double> quantity(Field f, std::string_view text, std::string& problem) {
  std::string typed;
  const FieldText t = toFieldText(f, text, '.', typed);
  if (!t.ok) {
    problem = unitProblem(f, t);
    return std::nullopt;
  }
  const ReadResult r = readNumber(typed, '.');
  if (r.status != ReadStatus::Ok || typed.find_first_not_of(' ') == std::string::npos ||
      !(r.value > 0) || !std::isfinite(r.value))
    return std::nullopt;
  return r.value;
}

// A factor 0 < K <= 1, or `message` followed by the text quoted.
OptionValue factor(std::string_view text, const char* message) {
  const std::optional<double> k = plainNumber(text);
  if (!k || !(*k > 0 && *k <= 1)) return {std::nullopt, message + shownArgument(text) + " »"};
  return {k, {}};
}

// The length of the white space character at the start of `text`, 0 if none: JavaScript's
// WhiteSpace and LineTerminator.
std::size_t blankAt(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned b0 = byte(0), b1 = byte(1), b2 = byte(2);
  if (b0 == ' ' || (b0 >= '\t' && b0 <= '\r')) return 1;
  if (b0 == 0xC2 && b1 == 0xA0) return 2;                // U+00A0
  if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // U+1680
  if (b0 == 0xE2 && b1 == 0x80 &&
      ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
    return 3;                                            // U+2000-200A, 2028, 2029, 202F
  if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
  if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
  if (b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) return 3;  // U+FEFF
  return 0;
}

}  // namespace

std::string shownArgument(std::string_view text) { return printable(text, std::string::npos); }

OptionValue targetFactor(std::string_view text) {
  return factor(text, "--target-k attend un facteur de puissance 0 < K <= 1, pas « ");
}

OptionValue simultaneityFactor(std::string_view text) {
  return factor(text, "--ks attend un facteur de simultanéité 0 < K <= 1, pas « ");
}

OptionValue frequency(std::string_view option, std::string_view text) {
  const std::optional<double> f = plainNumber(text);
  if (!f || !(*f > 0) || !std::isfinite(*f))
    return {std::nullopt, std::string(option) +
                              " attend une fréquence en Hz supérieure à 0, pas « " +
                              shownArgument(text) + " »"};
  return {f, {}};
}

namespace {

// A positive power or voltage of field `f`; `expected` begins the message otherwise.
OptionValue positiveQuantity(Field f, std::string_view text, std::string_view expected) {
  std::string problem;
  const std::optional<double> v = quantity(f, text, problem);
  if (!v)
    return {std::nullopt, std::string(expected) + ", pas « " + shownArgument(text) + " »" +
                              (problem.empty() ? "" : " : " + problem)};
  return {v, {}};
}

}  // namespace

OptionValue step(std::string_view text) {
  return positiveQuantity(Field::Q, text, "--step attend une puissance réactive positive (5kvar)");
}

OptionValue ratedVoltage(std::string_view text) {
  return positiveQuantity(Field::U, text, "--rated-voltage attend une tension positive (440V)");
}

UnitsValue units(std::string_view text) {
  if (text == "eng") return {true, {}};
  if (text == "si") return {false, {}};
  return {false, "--units attend eng ou si, pas « " + shownArgument(text) + " »"};
}

std::string_view trimmedOption(std::string_view text) {
  while (const std::size_t n = blankAt(text)) text.remove_prefix(n);
  // From the end: back over the last character (UTF-8: its lead byte), then test it.
  for (;;) {
    std::size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) break;
    --start;
    const std::size_t n = blankAt(text.substr(start));
    if (n == 0 || start + n != text.size()) break;
    text.remove_suffix(n);
  }
  return text;
}

}  // namespace ampelora::loadlist
