// SPDX-License-Identifier: GPL-3.0-or-later
// The writing rule: a double as text in the general format with 8 significant digits.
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

constexpr std::uint64_t kTen7 = 10'000'000;
constexpr std::uint64_t kTen8 = 100'000'000;
constexpr std::uint64_t kTen11 = 100'000'000'000;
constexpr std::uint64_t kTen18 = 1'000'000'000'000'000'000;
constexpr std::uint64_t kTen19 = 10'000'000'000'000'000'000u;

// The 8 significant digits of a magnitude and its order: about digits * 10^(order - 8).
struct Digits8 {
  std::uint32_t digits;  // in [10^7, 10^8), trailing zeros kept
  int order;
};

// Rounding the exact value x to 18 significant digits (ties to even), then half up at
// the 9th digit, depends only on N = floor(x * 10^s) when that has 19 digits: the
// result rounds up exactly when the last 11 digits of N reach 49999999995.
std::uint64_t roundFrom19(std::uint64_t n) {
  return n / kTen11 + (n % kTen11 >= 49'999'999'995u ? 1 : 0);
}

Digits8 normalise(std::uint64_t digits, int order) {
  if (digits == kTen8) return {static_cast<std::uint32_t>(kTen7), order + 1};
  return {static_cast<std::uint32_t>(digits), order};
}

// Exact for every finite nonzero magnitude: the standard library's 18-digit scientific
// form is the correctly rounded decimal value, ties to even.
Digits8 digitsExact(double magnitude) {
  char buffer[32];
  const auto end = portable::toCharsScientific(buffer, buffer + sizeof buffer, magnitude, 17).ptr;
  // buffer: d.ddddddddddddddddde[+-]x...
  std::uint64_t digits = static_cast<std::uint64_t>(buffer[0] - '0');
  for (int i = 2; i <= 8; ++i) digits = digits * 10 + static_cast<std::uint64_t>(buffer[i] - '0');
  if (buffer[9] >= '5') ++digits;
  int exponent = 0;
  std::from_chars(buffer + 20 + (buffer[20] == '+' ? 1 : 0), end, exponent);
  return normalise(digits, exponent + 1);
}

// The same result with one 64 x 128-bit product: N = floor(x * 10^s) from a truncated
// 128-bit 10^s. The product is below the exact one by less than 2^-60, so N is exact
// unless the fraction is within that of 1; then N or N + 1 is the true floor, and
// when they round differently the exact conversion decides.
Digits8 digitsFast(double magnitude) {
  const std::uint64_t bits = portable::bitCast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e2 = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e2 = biased - 1075;
  }
  const int shift = std::countl_zero(m);
  m <<= shift;
  e2 -= shift;  // magnitude = m * 2^e2, m in [2^63, 2^64)

  // floor(log10(2^(e2 + 63))), so that 10^(18 - that) scales the magnitude into
  // [10^18, 10^20).
  int s = 18 - ((e2 + 63) * 78913 >> 18);
  bool raised = false;
  for (int attempt = 0; attempt < 4 && s >= kMinPower && s <= kMaxPower; ++attempt) {
    const Power& p = kPowers[s - kMinPower];
    const Uint128 low = portable::fullProduct(m, p.lo);
    const Uint128 high = portable::fullProduct(m, p.hi);
    const Uint128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
    const std::uint64_t p0 = static_cast<std::uint64_t>(low);
    const std::uint64_t p1 = static_cast<std::uint64_t>(middle);
    const std::uint64_t p2 =
        static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64);
    // x * 10^s = p2:p1:p0 * 2^-fractionBits, with fractionBits in about [124, 131].
    const int fractionBits = -(e2 + p.exp2);
    const Uint128 integer = ((Uint128{p2} << 64) | p1) >> (fractionBits - 64);
    if (integer >= kTen19) {
      --s;
      continue;
    }
    if (integer < kTen18 && !raised) {
      ++s;
      raised = true;
      continue;
    }
    const int k = fractionBits - 64;  // the fraction's top 64 bits start at bit k
    const std::uint64_t fraction = k < 64    ? (p0 >> k) | (p1 << (64 - k))
                                   : k == 64 ? p1
                                             : (p1 >> (k - 64)) | (p2 << (128 - k));
    const std::uint64_t n = static_cast<std::uint64_t>(integer);
    const std::uint64_t rounded = roundFrom19(n);
    if (fraction > ~std::uint64_t{0} - 256 && roundFrom19(n + 1) != rounded) break;
    return normalise(rounded, 19 - s);
  }
  return digitsExact(magnitude);
}

char* writeExponent(char* out, int exponent) {
  *out++ = 'E';
  return std::to_chars(out, out + 8, exponent).ptr;
}

// Lays out the digits by the general format. The longest text, "-1,2345678E-308", has
// 15 characters.
std::string layOut(bool negative, Digits8 d, char separator) {
  char digits[8];
  std::uint32_t v = d.digits;
  for (int i = 7; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
  int count = 8;
  while (digits[count - 1] == '0') --count;

  char buffer[32];
  char* out = buffer;
  if (negative) *out++ = '-';
  const int order = d.order;
  if (order > 8 || order < -3) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = separator;
      out = std::copy(digits + 1, digits + count, out);
    }
    out = writeExponent(out, order - 1);
  } else if (order >= 1) {
    for (int i = 0; i < order; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > order) {
      *out++ = separator;
      out = std::copy(digits + order, digits + count, out);
    }
  } else {
    *out++ = '0';
    *out++ = separator;
    for (int i = 0; i < -order; ++i) *out++ = '0';
    out = std::copy(digits, digits + count, out);
  }
  return std::string(buffer, out);
}

// A value the calculations never write (they fault first); named as the platform does.
std::string nonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string formatNumber(double value, char separator) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return nonFinite(value);
  return layOut(std::signbit(value), digitsFast(std::fabs(value)), separator);
}

namespace numtext_detail {

std::string formatNumberExact(double value, char separator) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return nonFinite(value);
  return layOut(std::signbit(value), digitsExact(std::fabs(value)), separator);
}

}  // namespace numtext_detail
}  // namespace ampelora
