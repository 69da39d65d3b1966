// SPDX-License-Identifier: GPL-3.0-or-later
// The reading rule: a field's text to the nearest double.
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "decimal_powers.h"
#include "numtext.h"
#include "portable_std.h"

namespace ampelora {
namespace {

using namespace decimal;

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Significant digits handed to the conversion. The halfway points between two
// doubles have at most 767 significant digits, so the first 800 digits, followed by a
// digit 1 when any later digit is nonzero, round to the same double as the full text.
constexpr int kKeptDigits = 800;

// Orders of magnitude: a value v of order n satisfies 10^(n-1) <= v < 10^n.
constexpr long long kOrderConversionError = 4933;  // v >= 10^4932
constexpr long long kOrderOverflow = 310;          // v >= 10^309, above the largest double
constexpr long long kOrderZero = -330;             // v < 10^-330, rounds to zero

// An exponent takes digits only while its value is below this.
constexpr int kExponentDigitLimit = 500;

// The exact doubles used by the fast path of reading: integers up to 2^53, powers of
// ten up to 10^22.
constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;
constexpr int kMaxExactPower = 22;
constexpr auto kExactPowers = [] {
  std::array<double, kMaxExactPower + 1> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The value of 8 digit characters, with three multiplications instead of eight.
std::uint64_t eightDigits(const char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, 8);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  v -= 0x3030303030303030;  // eight values 0..9, the first in the low byte
  v = v * 10 + (v >> 8);    // pairs: 10a + b in bytes 0, 2, 4, 6
  constexpr std::uint64_t kPairs = 0x000000FF000000FF;
  return ((v & kPairs) * 0x000F424000000064 +            // pairs 0, 2 times 10^6, 10^2
          ((v >> 16) & kPairs) * 0x0000271000000001) >>  // pairs 1, 3 times 10^4, 1
         32;
}

// Appends the digits of a run to a value; the result must fit.
std::uint64_t appendDigits(std::uint64_t value, std::string_view digits) {
  const char* p = digits.data();
  std::size_t n = digits.size();
  for (; n >= 8; n -= 8, p += 8) value = value * 100'000'000 + eightDigits(p);
  for (; n > 0; --n, ++p) value = value * 10 + static_cast<std::uint64_t>(*p - '0');
  return value;
}

// Copies a run of characters. Runs are short, and the string instruction that a
// compiler makes of a bounded copy is slow to start.
char* copyRun(std::string_view run, char* out) {
  const char* p = run.data();
  std::size_t n = run.size();
  for (; n >= 8; n -= 8, p += 8, out += 8) std::memcpy(out, p, 8);
  for (; n > 0; --n) *out++ = *p++;
  return out;
}

// Reading, the fast way: the double nearest digits * 10^scale (digits nonzero), from one
// 64 x 128-bit product with the truncated 10^scale. The product is below the exact one
// by less than 2^64 of its last unit, so the rounding is decided unless the part below
// the 53 kept bits lies within that of the halfway point; then, and for results out of
// the normal range, it gives up (false) and the exact conversion decides.
bool nearestDouble(std::uint64_t digits, long long scale, double& value) {
  if (scale < kMinPower || scale > kMaxPower) return false;
  const Power& p = kPowers[scale - kMinPower];
  const int shift = std::countl_zero(digits);
  const std::uint64_t m = digits << shift;  // digits = m * 2^-shift, m in [2^63, 2^64)
  const Uint128 low = portable::fullProduct(m, p.lo);
  const Uint128 high = portable::fullProduct(m, p.hi);
  const Uint128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
  const std::uint64_t p1 = static_cast<std::uint64_t>(middle);
  const std::uint64_t p2 =
      static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64);
  // p2:p1:p0 is in [2^190, 2^192): the top 53 bits of p2 are the significand, the
  // `dropped` bits below them and p1 what is rounded off.
  const int dropped = 10 + static_cast<int>(p2 >> 63);
  std::uint64_t significand = p2 >> dropped;
  const Uint128 rest = (Uint128{p2 & ((std::uint64_t{1} << dropped) - 1)} << 64) | p1;
  const Uint128 half = Uint128{1} << (dropped - 1 + 64);
  // In units of p1, the exact rest is in [rest, rest + 2).
  if (rest + 2 > half && rest <= half) return false;
  if (rest > half) ++significand;
  int exponent = dropped + 128 + p.exp2 - shift;  // value = significand * 2^exponent
  if (significand == std::uint64_t{1} << 53) {
    significand >>= 1;
    ++exponent;
  }
  const int biased = exponent + 1075;
  if (biased < 1 || biased > 2046) return false;
  value = portable::bitCast<double>((std::uint64_t(biased) << 52) |
                                    (significand & ((std::uint64_t{1} << 52) - 1)));
  return true;
}

}  // namespace

ReadResult readNumber(std::string_view text, char separator) noexcept {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }

  // The mantissa: integer digits, then optionally the separator and fraction digits.
  const char* const integerBegin = p;
  while (p != end && isDigit(*p)) ++p;
  const char* const integerEnd = p;
  const char* fractionBegin = p;
  const char* fractionEnd = p;
  bool mantissa = integerEnd != integerBegin;
  if (p != end && *p == separator) {
    mantissa = true;
    fractionBegin = ++p;
    while (p != end && isDigit(*p)) ++p;
    fractionEnd = p;
  }
  if (!mantissa) return {};

  int exponent = 0;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    for (; p != end && isDigit(*p) && exponent < kExponentDigitLimit; ++p) {
      exponent = exponent * 10 + (*p - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) return {};

  // The significant digits, from the first nonzero one to the last, in at most two runs:
  // the rest of the integer part and the fraction, or the rest of the fraction. The
  // mantissa is 0.(head tail) * 10^order.
  std::string_view head;
  std::string_view tail;
  long long order = 0;
  const char* first = integerBegin;
  while (first != integerEnd && *first == '0') ++first;
  if (first != integerEnd) {
    head = {first, static_cast<std::size_t>(integerEnd - first)};
    tail = {fractionBegin, static_cast<std::size_t>(fractionEnd - fractionBegin)};
    order = integerEnd - first;
  } else {
    first = fractionBegin;
    while (first != fractionEnd && *first == '0') ++first;
    head = {first, static_cast<std::size_t>(fractionEnd - first)};
    order = -(first - fractionBegin);
  }
  while (!tail.empty() && tail.back() == '0') tail.remove_suffix(1);
  if (tail.empty()) {
    while (!head.empty() && head.back() == '0') head.remove_suffix(1);
  }

  const double zero = negative ? -0.0 : 0.0;
  if (head.empty()) return {ReadStatus::Ok, zero};
  order += exponent;
  if (order >= kOrderConversionError) return {};
  if (order >= kOrderOverflow) return {ReadStatus::Overflow, 0};
  if (order < kOrderZero) return {ReadStatus::Ok, zero};

  // Up to 2^53 with a power of ten up to 10^22 both are exact doubles, so the one
  // rounded product or quotient is the nearest double.
  const std::size_t count = head.size() + tail.size();
  if (count <= 19) {
    const std::uint64_t digits = appendDigits(appendDigits(0, head), tail);
    const long long scale = order - static_cast<long long>(count);
    if (digits <= kMaxExactInteger && scale >= -kMaxExactPower && scale <= kMaxExactPower) {
      const double magnitude = scale < 0 ? static_cast<double>(digits) / kExactPowers[-scale]
                                         : static_cast<double>(digits) * kExactPowers[scale];
      return {ReadStatus::Ok, negative ? -magnitude : magnitude};
    }
    double magnitude = 0;
    if (nearestDouble(digits, scale, magnitude)) {
      return {ReadStatus::Ok, negative ? -magnitude : magnitude};
    }
  } else {
    // The value lies between w and w + 1 times 10^scale, w its first 19 digits: when
    // both round to the same double, so does the value.
    const std::size_t fromHead = std::min<std::size_t>(head.size(), 19);
    const std::uint64_t w =
        appendDigits(appendDigits(0, head.substr(0, fromHead)), tail.substr(0, 19 - fromHead));
    const long long scale = order - 19;
    double lower = 0;
    double upper = 0;
    if (nearestDouble(w, scale, lower) && nearestDouble(w + 1, scale, upper) && lower == upper) {
      return {ReadStatus::Ok, negative ? -lower : lower};
    }
  }

  // Otherwise the standard conversion, on the significant digits and the exponent that
  // goes with them; past kKeptDigits digits, a marker digit 1 stands for the rest (the
  // last digit is nonzero).
  char buffer[kKeptDigits + 16];
  const std::size_t fromHead = std::min<std::size_t>(head.size(), kKeptDigits);
  const std::size_t fromTail = std::min<std::size_t>(tail.size(), kKeptDigits - fromHead);
  char* out = copyRun(head.substr(0, fromHead), buffer);
  out = copyRun(tail.substr(0, fromTail), out);
  if (count > kKeptDigits) *out++ = '1';
  const long long length = out - buffer;
  *out++ = 'e';
  out = std::to_chars(out, buffer + sizeof buffer, order - length).ptr;

  double value = 0;
  const std::from_chars_result r = portable::fromChars(buffer, out, value);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range both ways: the order tells an overflow from an underflow to zero.
    if (order > 0) return {ReadStatus::Overflow, 0};
    return {ReadStatus::Ok, zero};
  }
  if (std::isinf(value)) return {ReadStatus::Overflow, 0};
  return {ReadStatus::Ok, negative ? -value : value};
}

}  // namespace ampelora
