// SPDX-License-Identifier: GPL-3.0-or-later
// The x87 extended format in software: a 64-bit significand, every result of +, -, x,
// / and the square root rounded to nearest, ties to even, as the x87 rounds it. It
// stands in for long double where that is not this format (IEEE quad on WebAssembly),
// so that the calculations give the same doubles everywhere.
//
// The exponent is an int and never overflows: the calculations form products and
// quotients of at most a few doubles, some 2^±3300 at the extremes, far inside the
// x87's range (2^±16382), so neither its overflow nor its denormals ever come into play.
// Infinities and NaNs follow IEEE arithmetic.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "portable_std.h"

namespace ampelora::fp {

namespace extended_detail {

using portable::Uint128;

// 128-bit shifts by a variable count (0 to 127) and a division, on 64-bit halves: where
// the target has no 128-bit arithmetic (WebAssembly) these would be calls to generic
// library routines, the division a loop over every bit.
inline std::uint64_t high(Uint128 x) { return static_cast<std::uint64_t>(x >> 64); }
inline std::uint64_t low(Uint128 x) { return static_cast<std::uint64_t>(x); }
inline Uint128 join(std::uint64_t hi, std::uint64_t lo) { return Uint128{hi} << 64 | lo; }

inline Uint128 shiftLeft(Uint128 x, int n) {
  if (n == 0) return x;
  if (n >= 64) return join(low(x) << (n - 64), 0);
  return join(high(x) << n | low(x) >> (64 - n), low(x) << n);
}

inline Uint128 shiftRight(Uint128 x, int n) {
  if (n == 0) return x;
  if (n >= 64) return high(x) >> (n - 64);
  return join(high(x) >> n, low(x) >> n | high(x) << (64 - n));
}

// (u1:u0) / v for u1 < v and v's top bit set: the 64-bit quotient, and the remainder in
// `rest`. Long division in base 2^32, each digit estimated from the divisor's top digit
// and corrected (Hacker's Delight, divlu).
inline std::uint64_t divide(std::uint64_t u1, std::uint64_t u0, std::uint64_t v,
                            std::uint64_t& rest) {
  constexpr std::uint64_t b = std::uint64_t{1} << 32;
  const std::uint64_t v1 = v >> 32, v0 = v & 0xFFFFFFFF;
  const std::uint64_t u01 = u0 >> 32, u00 = u0 & 0xFFFFFFFF;
  std::uint64_t q1 = u1 / v1;
  std::uint64_t r = u1 - q1 * v1;
  while (q1 >= b || q1 * v0 > (r << 32 | u01)) {
    --q1;
    r += v1;
    if (r >= b) break;
  }
  const std::uint64_t u21 = (u1 << 32 | u01) - q1 * v;  // below v: mod 2^64 is exact
  std::uint64_t q0 = u21 / v1;
  r = u21 - q0 * v1;
  while (q0 >= b || q0 * v0 > (r << 32 | u00)) {
    --q0;
    r += v1;
    if (r >= b) break;
  }
  rest = (u21 << 32 | u00) - q0 * v;
  return q1 << 32 | q0;
}

}  // namespace extended_detail

class Extended {
 public:
  constexpr Extended() = default;
  // Exact: every double is an extended value. Implicit, so that doubles mix with
  // extended values as they do with long double.
  Extended(double d);
  // sig x 2^exponent, sig normalised (its top bit set) or zero.
  static constexpr Extended fromParts(bool negative, std::uint64_t sig, int exponent) {
    Extended x;
    x.kind_ = sig == 0 ? Kind::Zero : Kind::Finite;
    x.negative_ = negative;
    x.sig_ = sig;
    x.exponent_ = exponent;
    return x;
  }

  // Rounded to nearest double, ties to even, with the double's denormals; beyond the
  // largest double, an infinity.
  explicit operator double() const;

  friend Extended operator+(Extended a, Extended b);
  friend Extended operator-(Extended a, Extended b) { return a + -b; }
  friend Extended operator*(Extended a, Extended b);
  friend Extended operator/(Extended a, Extended b);
  friend Extended sqrt(Extended a);
  friend Extended operator-(Extended a) {
    a.negative_ = !a.negative_;
    return a;
  }
  friend bool operator==(Extended a, Extended b);

 private:
  using Uint128 = extended_detail::Uint128;
  enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN };

  static Extended special(Kind kind, bool negative) {
    Extended x;
    x.kind_ = kind;
    x.negative_ = negative;
    return x;
  }
  // The nearest extended value to (m + f) x 2^exponent, where 0 <= f < 1 and `sticky`
  // tells f > 0. When sticky, m has at least 66 bits, so that the bits below the 64
  // kept decide the rounding with f.
  static Extended rounded(bool negative, Uint128 m, int exponent, bool sticky);

  Kind kind_ = Kind::Zero;
  bool negative_ = false;
  std::uint64_t sig_ = 0;
  int exponent_ = 0;  // value = sig_ x 2^exponent_
};

inline Extended::Extended(double d) {
  // From the double's fields: a call to frexp and ldexp costs more than the rest of an
  // operation where they are not built in (WebAssembly).
  const std::uint64_t bits = portable::bitCast<std::uint64_t>(d);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  negative_ = bits >> 63 != 0;
  if (biased == 0x7FF) {
    kind_ = m != 0 ? Kind::NaN : Kind::Infinite;
  } else if (biased != 0 || m != 0) {
    int e = -1074;  // d = m x 2^e
    if (biased != 0) {
      m |= std::uint64_t{1} << 52;
      e = biased - 1075;
    }
    const int shift = std::countl_zero(m);
    kind_ = Kind::Finite;
    sig_ = m << shift;
    exponent_ = e - shift;
  }
}

inline Extended Extended::rounded(bool negative, Uint128 m, int exponent, bool sticky) {
  using namespace extended_detail;
  if (m == 0) return fromParts(negative, 0, 0);
  const std::uint64_t hi = high(m), lo = low(m);
  const int length = hi != 0 ? 128 - std::countl_zero(hi) : 64 - std::countl_zero(lo);
  if (length <= 64) return fromParts(negative, lo << (64 - length), exponent - (64 - length));
  // 1 to 64 bits fall off: `rest` of them, against `half` of their unit.
  const int shift = length - 64;
  std::uint64_t kept = hi;
  std::uint64_t rest = lo;
  std::uint64_t half = std::uint64_t{1} << 63;
  if (shift < 64) {
    kept = hi << (64 - shift) | lo >> shift;
    rest = lo & ((std::uint64_t{1} << shift) - 1);
    half = std::uint64_t{1} << (shift - 1);
  }
  exponent += shift;
  if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
    if (++kept == 0) {  // rounded up to the next power of two
      kept = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return fromParts(negative, kept, exponent);
}

inline Extended::operator double() const {
  const double sign = negative_ ? -1.0 : 1.0;
  switch (kind_) {
    case Kind::Zero:
      return sign * 0.0;
    case Kind::Infinite:
      return sign * HUGE_VAL;
    case Kind::NaN:
      return std::nan("");
    case Kind::Finite:
      break;
  }
  // value = sig_ x 2^exponent_ lies in [2^top, 2^(top + 1)). A double keeps 53 bits
  // from there, fewer below 2^-1022, none below 2^-1075.
  const int top = exponent_ + 63;
  const int keep = top >= -1022 ? 53 : top + 1075;
  if (keep < 0) return sign * 0.0;
  const int shift = 64 - keep;
  std::uint64_t kept = shift == 64 ? 0 : sig_ >> shift;
  const std::uint64_t rest = shift == 64 ? sig_ : sig_ & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  // value = kept x 2^(exponent_ + shift). Below 2^-1022 that exponent is -1074, and
  // kept is the double's field as it stands (2^52 there being the least normal).
  std::uint64_t bits = kept;
  if (keep == 53) {
    int exponent = exponent_ + shift;
    if (kept >> 53 != 0) {  // rounded up to the next power of two
      kept >>= 1;
      ++exponent;
    }
    const int biased = exponent + 52 + 1023;
    if (biased >= 0x7FF) return sign * HUGE_VAL;
    bits = static_cast<std::uint64_t>(biased) << 52 | (kept & ((std::uint64_t{1} << 52) - 1));
  }
  return portable::bitCast<double>(bits | (negative_ ? std::uint64_t{1} << 63 : 0));
}

inline Extended operator+(Extended a, Extended b) {
  using Kind = Extended::Kind;
  using Uint128 = Extended::Uint128;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return Extended::special(Kind::NaN, false);
  if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
    if (a.kind_ == Kind::Infinite && b.kind_ == Kind::Infinite && a.negative_ != b.negative_)
      return Extended::special(Kind::NaN, false);
    return a.kind_ == Kind::Infinite ? a : b;
  }
  if (b.kind_ == Kind::Zero) {
    // -0 + -0 is -0; x + 0 is x.
    if (a.kind_ == Kind::Zero) return Extended::fromParts(a.negative_ && b.negative_, 0, 0);
    return a;
  }
  if (a.kind_ == Kind::Zero) return b;
  if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.sig_ < b.sig_)) {
    const Extended t = a;
    a = b;
    b = t;
  }
  // |a| >= |b|. a's significand at bits 62 to 125, b's aligned below it; past 62 bits
  // of distance b's lowest bits fall off, and only whether any did is kept.
  const int distance = a.exponent_ - b.exponent_;
  const Uint128 am = Uint128{a.sig_} << 62;
  Uint128 bm = 0;
  bool sticky = false;
  if (distance <= 62) {
    bm = extended_detail::shiftRight(Uint128{b.sig_} << 62, distance);
  } else if (distance < 126) {
    bm = extended_detail::shiftRight(Uint128{b.sig_} << 62, distance);
    sticky = extended_detail::shiftLeft(Uint128{b.sig_} << 62, 128 - distance) != 0;
  } else {
    sticky = true;
  }
  const int exponent = a.exponent_ - 62;
  if (a.negative_ == b.negative_) return Extended::rounded(a.negative_, am + bm, exponent, sticky);
  if (am == bm) return Extended::fromParts(false, 0, 0);  // exact cancellation is +0
  // A subtrahend with bits fallen off: the exact difference lies between am - bm - 1
  // and am - bm. Then am - bm has at least 124 bits.
  if (sticky) return Extended::rounded(a.negative_, am - bm - 1, exponent, true);
  return Extended::rounded(a.negative_, am - bm, exponent, false);
}

inline Extended operator*(Extended a, Extended b) {
  using Kind = Extended::Kind;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return Extended::special(Kind::NaN, false);
  if (a.kind_ == Kind::Infinite || b.kind_ == Kind::Infinite) {
    if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return Extended::special(Kind::NaN, false);
    return Extended::special(Kind::Infinite, negative);
  }
  if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return Extended::fromParts(negative, 0, 0);
  return Extended::rounded(negative, portable::fullProduct(a.sig_, b.sig_),
                           a.exponent_ + b.exponent_, false);
}

inline Extended operator/(Extended a, Extended b) {
  using Kind = Extended::Kind;
  using Uint128 = Extended::Uint128;
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return Extended::special(Kind::NaN, false);
  if (a.kind_ == Kind::Infinite)
    return Extended::special(b.kind_ == Kind::Infinite ? Kind::NaN : Kind::Infinite, negative);
  if (b.kind_ == Kind::Infinite) return Extended::fromParts(negative, 0, 0);
  if (b.kind_ == Kind::Zero)
    return Extended::special(a.kind_ == Kind::Zero ? Kind::NaN : Kind::Infinite, negative);
  if (a.kind_ == Kind::Zero) return Extended::fromParts(negative, 0, 0);
  // (a.sig x 2^64) / b.sig has 64 or 65 bits; two more by long division on the
  // remainder, whose rest is the sticky part.
  const bool over = a.sig_ >= b.sig_;
  std::uint64_t rest = 0;
  const std::uint64_t q = extended_detail::divide(over ? a.sig_ - b.sig_ : a.sig_, 0, b.sig_, rest);
  Uint128 quotient = extended_detail::join(over ? 1 : 0, q);
  Uint128 remainder = rest;
  for (int i = 0; i < 2; ++i) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= b.sig_) {
      remainder -= b.sig_;
      quotient |= 1;
    }
  }
  return Extended::rounded(negative, quotient, a.exponent_ - b.exponent_ - 66, remainder != 0);
}

inline Extended sqrt(Extended a) {
  using Kind = Extended::Kind;
  using Uint128 = Extended::Uint128;
  if (a.kind_ == Kind::Zero) return a;
  if (a.kind_ == Kind::NaN || a.negative_) return Extended::special(Kind::NaN, false);
  if (a.kind_ == Kind::Infinite) return a;
  // radicand = m x 2^e with e even and m < 2^127: the root of m has 63 or 64 bits,
  // three more come from the remainder.
  Uint128 m = a.sig_;
  int e = a.exponent_;
  if (e % 2 != 0) {
    m <<= 1;
    --e;
  }
  m <<= 62;
  e -= 62;
  Uint128 root = 0;
  Uint128 bit = Uint128{1} << 126;
  while (bit > m) bit >>= 2;
  while (bit != 0) {
    if (m >= root + bit) {
      m -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  // m is now the remainder: radicand - root^2, at most 2 x root. One more bit b of
  // the root of 4 x radicand: (2 root + 1)^2 <= 4 radicand when 4 m >= 4 root + 1.
  for (int i = 0; i < 3; ++i) {
    m <<= 2;
    const Uint128 step = (root << 2) + 1;
    root <<= 1;
    if (m >= step) {
      m -= step;
      root |= 1;
    }
  }
  return Extended::rounded(false, root, e / 2 - 3, m != 0);
}

inline bool operator==(Extended a, Extended b) {
  using Kind = Extended::Kind;
  if (a.kind_ == Kind::NaN || b.kind_ == Kind::NaN) return false;
  if (a.kind_ == Kind::Zero || b.kind_ == Kind::Zero) return a.kind_ == b.kind_;
  return a.kind_ == b.kind_ && a.negative_ == b.negative_ && a.sig_ == b.sig_ &&
         a.exponent_ == b.exponent_;
}

}  // namespace ampelora::fp
