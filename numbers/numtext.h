// SPDX-License-Identifier: GPL-3.0-or-later
// Number text: reading a field's text as a double and writing a double as text, with
// the decimal separator given by the caller (the locale's, at each conversion).
#pragma once

#include <string>
#include <string_view>

namespace ampelora {

enum class ReadStatus {
  Ok,               // value holds the double
  ConversionError,  // the text is not a number, or its value reaches 10^4932
  Overflow,         // a number too large for a double
};

struct ReadResult {
  ReadStatus status = ReadStatus::ConversionError;
  double value = 0;
};

// Blanks, an optional sign, a mantissa (digits, optionally the separator and more
// digits; the separator alone is 0), an optional exponent ("E"/"e", optional sign,
// digits taken while their value stays below 500), blanks. Rounded to the nearest
// double; below the smallest double gives a subnormal or 0.
ReadResult readNumber(std::string_view text, char separator) noexcept;

// General format with 8 significant digits: the 18-digit decimal value rounded half
// up at the 9th digit, trailing zeros dropped, scientific form when the decimal
// exponent is above 8 or below -3. Zero of either sign is "0".
std::string formatNumber(double value, char separator);

namespace numtext_detail {

// The writing rule through the standard library's exact 18-digit conversion: what
// formatNumber falls back on when its fast product cannot decide. Exposed for tests.
std::string formatNumberExact(double value, char separator);

}  // namespace numtext_detail

}  // namespace ampelora
