// SPDX-License-Identifier: GPL-3.0-or-later
// The writing rule on any 64-bit pattern (infinities and NaNs skipped: the program
// never writes them). The ninth byte, when present, chooses the decimal separator.
// The text has the general format's shape, the reading rule accepts it, its value lies
// within half a unit of the 8th significant digit of the double (plus the rounding of
// the read), it reads back to a double that writes to the same text (for a normal
// double), the negated value writes to the same text behind a minus sign, and the fast
// conversion agrees with the exact one.
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numbers/numtext.h"

namespace {

using ampelora::formatNumber;
using ampelora::readNumber;
using ampelora::ReadStatus;

[[noreturn]] void fail(const char* what, double value, const std::string& text) {
  std::fprintf(stderr, "write_number_fuzz: %s\n  value %a (%.17g), text \"%s\"\n", what, value,
               value, text.c_str());
  std::abort();
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The three forms of the general format, at most 8 significant digits, no trailing
// zero after the separator, no plus sign and no leading zero in the exponent:
//   scientific  -?d(,d*[1-9])?E-?[1-9]d*   with the exponent above 7 or below -4;
//   fixed       -?[1-9]d*(,d*[1-9])?       with at most 8 digits in all;
//   small       -?0,0{0,3}[1-9](d*[1-9])?
bool hasGeneralShape(const std::string& text, char separator) {
  std::size_t i = text[0] == '-' ? 1 : 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return text.substr(from, i - from);
  };
  const std::string integer = digits();
  std::string fraction;
  const bool hasSeparator = i < text.size() && text[i] == separator;
  if (hasSeparator) {
    ++i;
    fraction = digits();
    if (fraction.empty() || fraction.back() == '0') return false;
  }
  if (integer.empty() || (integer.size() > 1 && integer[0] == '0')) return false;
  if (i < text.size() && text[i] == 'E') {
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    const std::string exponent = digits();
    if (i != text.size() || exponent.empty() || exponent[0] == '0') return false;
    if (integer.size() != 1 || integer[0] == '0' || 1 + fraction.size() > 8) return false;
    const int e = std::atoi(exponent.c_str());
    return negative ? e >= 5 : e >= 8;
  }
  if (i != text.size()) return false;
  if (integer != "0") return integer.size() + fraction.size() <= 8;
  const std::size_t zeros = fraction.find_first_not_of('0');
  return zeros != std::string::npos && zeros <= 3 && fraction.size() - zeros <= 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, sizeof bits);
  const double value = std::bit_cast<double>(bits);
  if (!std::isfinite(value)) return 0;
  const char separator = size > 8 && (data[8] & 1) != 0 ? '.' : ',';

  const std::string text = formatNumber(value, separator);
  if (text != ampelora::numtext_detail::formatNumberExact(value, separator)) {
    fail("the fast and the exact conversions differ", value, text);
  }
  if (value == 0) {
    if (text != "0") fail("zero is not written 0", value, text);
    return 0;
  }
  if (!hasGeneralShape(text, separator))
    fail("the text does not have the general shape", value, text);
  if ((text[0] == '-') != std::signbit(value)) fail("wrong sign", value, text);
  const std::string negated = text[0] == '-' ? text.substr(1) : "-" + text;
  if (formatNumber(-value, separator) != negated) {
    fail("the negated value is not written with the other sign", value, text);
  }

  const auto read = readNumber(text, separator);
  if (read.status != ReadStatus::Ok) fail("the reading rule refuses the text", value, text);
  const double back = read.value;
  // Among subnormals the doubles can be further apart than a unit of the 8th digit, and
  // the double nearest the text may lie across a power of ten ("1E-316" reads as
  // 9,9999998E-317): only normal values must come back to the same text.
  if (std::fabs(value) >= DBL_MIN && formatNumber(back, separator) != text) {
    fail("the value read back writes differently", value, text);
  }

  // The decimal exponent of the 8th significant digit: |value| lies in [10^e, 10^(e+1))
  // with the unit 10^(e-7). The powers are exact enough in long double; where the
  // magnitude sits right at a power of ten either unit is correct, take the smaller.
  const long double magnitude = std::fabs(static_cast<long double>(value));
  int e = static_cast<int>(std::floor(std::log10(magnitude)));
  if (std::pow(10.0L, e) > magnitude) --e;
  if (std::pow(10.0L, e + 1) <= magnitude) ++e;
  const long double unit = std::pow(10.0L, e - 7);
  const long double error = std::fabs(static_cast<long double>(back) - value);
  // Half a unit, a margin for the 18-digit rounding before the 8-digit one, and the
  // rounding of the read (half the spacing of doubles at the text's value).
  const long double spacing = 2.0L * (std::fabs(back) - std::nextafter(std::fabs(back), 0.0));
  if (error > unit * 0.5L * (1 + 1e-9L) + spacing) {
    fail("the text is further than half a unit of the 8th digit", value, text);
  }
  return 0;
}
