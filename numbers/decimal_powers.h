// SPDX-License-Identifier: GPL-3.0-or-later
// Powers of ten as truncated 128-bit binary significands, shared by the fast paths of
// reading and writing number text. Computed at compile time.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "portable_std.h"

namespace ampelora::decimal {

using portable::Uint128;

// 10^s for s in [kMinPower, kMaxPower], as hi:lo * 2^exp2 with hi:lo in [2^127, 2^128),
// truncated (hi:lo is the floor of the exact value's 128-bit significand).
struct Power {
  std::uint64_t hi;
  std::uint64_t lo;
  int exp2;
};

inline constexpr int kMinPower = -300;
inline constexpr int kMaxPower = 350;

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

consteval std::array<Power, kMaxPower - kMinPower + 1> makePowers() {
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

inline constexpr auto kPowers = makePowers();

}  // namespace ampelora::decimal
