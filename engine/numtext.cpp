#include "numtext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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
  const Uint128 low = Uint128{m} * p.lo;
  const Uint128 high = Uint128{m} * p.hi;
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
  value = std::bit_cast<double>((std::uint64_t(biased) << 52) |
                                (significand & ((std::uint64_t{1} << 52) - 1)));
  return true;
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
