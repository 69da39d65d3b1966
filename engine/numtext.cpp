#include "numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace ampelora {
namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------------------------
// Reading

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

// ---------------------------------------------------------------------------------
// Writing

__extension__ typedef unsigned __int128 Uint128;

// 10^s for s in [kMinPower, kMaxPower], as hi:lo * 2^exp2 with hi:lo in [2^127, 2^128),
// truncated (hi:lo is the floor of the exact value's 128-bit significand).
struct Power {
  std::uint64_t hi;
  std::uint64_t lo;
  int exp2;
};

constexpr int kMinPower = -300;
constexpr int kMaxPower = 350;

// Computes the powers exactly with a big integer of 32-bit limbs: 5^s by repeated
// multiplication, 2^1024 / 5^s by repeated division (floor(floor(a/b)/c) is
// floor(a/(b*c)), so the truncation stays exact).
class BigInt {
 public:
  static constexpr int kLimbs = 36;

  constexpr explicit BigInt(int bit) { limbs_[bit / 32] = std::uint32_t{1} << (bit % 32); }

  constexpr void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }

  constexpr void divide(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      const std::uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
  }

  constexpr int bitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (limbs_[i] != 0) return 32 * i + std::bit_width(limbs_[i]);
    }
    return 0;
  }

  // The 32 bits starting at bit position `from` (negative positions read as zeros).
  constexpr std::uint32_t bitsAt(int from) const {
    std::uint64_t result = 0;
    for (int bit = 0; bit < 32; ++bit) {
      const int at = from + bit;
      if (at >= 0 && at < 32 * kLimbs && ((limbs_[at / 32] >> (at % 32)) & 1) != 0) {
        result |= std::uint64_t{1} << bit;
      }
    }
    return static_cast<std::uint32_t>(result);
  }

  // The top 128 bits, hi:lo, and their position: the number is about hi:lo * 2^return.
  constexpr int top128(std::uint64_t& hi, std::uint64_t& lo) const {
    const int low = bitLength() - 128;
    hi = (std::uint64_t{bitsAt(low + 96)} << 32) | bitsAt(low + 64);
    lo = (std::uint64_t{bitsAt(low + 32)} << 32) | bitsAt(low);
    return low;
  }

 private:
  std::array<std::uint32_t, kLimbs> limbs_{};
};

constexpr std::array<Power, kMaxPower - kMinPower + 1> makePowers() {
  std::array<Power, kMaxPower - kMinPower + 1> powers{};
  BigInt five(0);  // 5^s
  for (int s = 0; s <= kMaxPower; ++s) {
    Power& p = powers[s - kMinPower];
    p.exp2 = s + five.top128(p.hi, p.lo);
    five.multiply(5);
  }
  constexpr int kNumeratorBit = 1024;
  BigInt inverse(kNumeratorBit);  // floor(2^1024 / 5^n)
  for (int n = 1; n <= -kMinPower; ++n) {
    inverse.divide(5);
    Power& p = powers[-n - kMinPower];
    p.exp2 = -n - kNumeratorBit + inverse.top128(p.hi, p.lo);
  }
  return powers;
}

constexpr auto kPowers = makePowers();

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
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17)
          .ptr;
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
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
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
    const Uint128 low = Uint128{m} * p.lo;
    const Uint128 high = Uint128{m} * p.hi;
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

ReadResult readNumber(std::string_view text, char separator) noexcept {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }

  // Significant digits (leading zeros dropped), then room for a marker digit, "e" and
  // the exponent.
  char buffer[kKeptDigits + 16];
  int kept = 0;
  int significant = 0;  // kept digits up to the last nonzero one
  bool nonzeroTail = false;
  long long order = 0;  // the mantissa is 0.(digits) * 10^order
  auto keep = [&](char c) {
    if (kept < kKeptDigits) {
      buffer[kept++] = c;
      if (c != '0') significant = kept;
    } else if (c != '0') {
      nonzeroTail = true;
    }
  };

  bool mantissa = false;
  for (; p != end && isDigit(*p); ++p) {
    mantissa = true;
    if (kept == 0 && *p == '0') continue;
    ++order;
    keep(*p);
  }
  if (p != end && *p == separator) {
    mantissa = true;
    for (++p; p != end && isDigit(*p); ++p) {
      if (kept == 0 && *p == '0') {
        --order;
        continue;
      }
      keep(*p);
    }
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

  const double zero = negative ? -0.0 : 0.0;
  if (significant == 0 && !nonzeroTail) return {ReadStatus::Ok, zero};
  order += exponent;
  if (order >= kOrderConversionError) return {};
  if (order >= kOrderOverflow) return {ReadStatus::Overflow, 0};
  if (order < kOrderZero) return {ReadStatus::Ok, zero};

  int length = significant;
  if (nonzeroTail) {
    length = kKeptDigits;
    buffer[length++] = '1';
  }
  char* out = buffer + length;
  *out++ = 'e';
  out = std::to_chars(out, buffer + sizeof buffer, order - length).ptr;

  double value = 0;
  const std::from_chars_result r = std::from_chars(buffer, out, value);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range both ways: the order tells an overflow from an underflow to zero.
    if (order > 0) return {ReadStatus::Overflow, 0};
    return {ReadStatus::Ok, zero};
  }
  if (std::isinf(value)) return {ReadStatus::Overflow, 0};
  return {ReadStatus::Ok, negative ? -value : value};
}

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
