// SPDX-License-Identifier: GPL-3.0-or-later
// The extended format in software against the x87's own long double: every operation
// the calculations use, on operands of every size and shape, gives the same value,
// and the same double once rounded. Ties, carries into the next power of two,
// cancellations and doubles' denormals are drawn on purpose.
#include "numbers/extended.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

namespace ampelora::testing {
namespace {

using fp::Extended;

static_assert(LDBL_MANT_DIG == 64, "the reference is the x87 extended format");

Extended fromLong(long double x) {
  if (x == 0) return Extended::fromParts(std::signbit(x), 0, 0);
  int e = 0;
  const long double fraction = std::frexp(std::fabs(x), &e);
  const auto sig = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  return Extended::fromParts(std::signbit(x), sig, e - 64);
}

long double toLong(std::uint64_t sig, int exponent, bool negative) {
  const long double x = std::ldexp(static_cast<long double>(sig), exponent);
  return negative ? -x : x;
}

// Operands: mostly full 64-bit significands, some with only a few bits set (exact
// results, ties), some doubles; exponents near each other or far apart.
class Operands {
 public:
  explicit Operands(std::uint32_t seed) : random_(seed) {}

  long double next(int exponentLow, int exponentHigh) {
    std::uint64_t sig = random_() | (std::uint64_t{1} << 63);
    switch (random_() % 6) {
      case 0:  // a double
        sig &= ~((std::uint64_t{1} << 11) - 1);
        break;
      case 1:  // few bits: sums and products land on ties
        sig &= ~((std::uint64_t{1} << (random_() % 63)) - 1);
        break;
      case 2:  // a run of ones: carries
        sig |= (std::uint64_t{1} << (random_() % 63)) - 1;
        break;
      default:
        break;
    }
    std::uniform_int_distribution<int> exponent(exponentLow, exponentHigh);
    return toLong(sig, exponent(random_) - 63, random_() % 2 != 0);
  }

  long double near(long double x) {
    // x moved by a few units of its last place, or by a large or tiny fraction of it.
    switch (random_() % 3) {
      case 0:
        return x + std::ldexp(x, -static_cast<int>(random_() % 70));
      case 1: {
        long double y = x;
        for (int i = static_cast<int>(random_() % 4); i > 0; --i) y = std::nextafter(y, 0.0L);
        return y;
      }
      default:
        return -x * static_cast<long double>(1 + random_() % 4);
    }
  }

  std::mt19937_64& random() { return random_; }

 private:
  std::mt19937_64 random_;
};

void expectSame(long double expected, Extended actual, const char* what, long double a,
                long double b) {
  ASSERT_TRUE(fromLong(expected) == actual)
      << what << " of " << std::hexfloat << a << " and " << b << ": expected " << expected;
  ASSERT_EQ(static_cast<double>(expected), static_cast<double>(actual))
      << what << " of " << std::hexfloat << a << " and " << b << " rounded to double";
}

TEST(Extended, ArithmeticMatchesTheX87) {
  Operands operands(20);
  for (int i = 0; i < 400'000; ++i) {
    const int spread = i % 4 == 0 ? 200 : 70;
    const long double a = operands.next(-1100, 1100);
    const long double b = i % 3 == 0 ? operands.near(a) : operands.next(-1100, -1100 + spread);
    const long double c =
        i % 3 == 0 ? b : std::ldexp(b, static_cast<int>(operands.random()() % 2300));
    const Extended x = fromLong(a);
    const Extended y = fromLong(c);
    expectSame(a + c, x + y, "sum", a, c);
    expectSame(a - c, x - y, "difference", a, c);
    expectSame(a * c, x * y, "product", a, c);
    expectSame(a / c, x / y, "quotient", a, c);
    expectSame(std::sqrt(std::fabs(a)), sqrt(fromLong(std::fabs(a))), "root", a, 0);
  }
}

TEST(Extended, DoublesConvertBothWaysAsTheX87Does) {
  Operands operands(21);
  for (int i = 0; i < 400'000; ++i) {
    // Around the double's denormals, its overflow and in between.
    static constexpr int kCentres[] = {-1074, -1060, -1023, 0, 1023};
    const int centre = kCentres[i % 5];
    const long double a = operands.next(centre - 3, centre + 3);
    const double d = static_cast<double>(a);
    EXPECT_EQ(d, static_cast<double>(fromLong(a))) << std::hexfloat << a;
    if (std::isfinite(d)) {
      EXPECT_TRUE(Extended(d) == fromLong(d)) << std::hexfloat << d;
    }
  }
  EXPECT_TRUE(std::isinf(static_cast<double>(fromLong(std::ldexp(1.0L, 1024)))));
  EXPECT_TRUE(std::signbit(static_cast<double>(Extended(-0.0))));
}

// Exact squares and their neighbours: the root's last unit is where an estimate is made
// exact, and where a root is exact the remainder must come out zero.
TEST(Extended, RootsOfSquaresAndTheirNeighbours) {
  std::mt19937_64 random(22);
  for (int i = 0; i < 200'000; ++i) {
    const std::uint64_t root = (random() >> (i % 33)) | 1;  // up to 64 bits, odd
    const long double square = static_cast<long double>(root) * static_cast<long double>(root);
    const int exponent = static_cast<int>(random() % 200) - 100;
    for (const long double x :
         {square, std::nextafter(square, 0.0L), std::nextafter(square, HUGE_VALL)}) {
      const long double scaled = std::ldexp(x, 2 * exponent + static_cast<int>(i % 2));
      expectSame(std::sqrt(scaled), sqrt(fromLong(scaled)), "root", scaled, 0);
    }
  }
}

// S x k rounded to 64 bits, then to double, is not S x k rounded once to double.
TEST(Extended, RoundsTwiceAsTheX87Does) {
  const double product = static_cast<double>(Extended(7.728185e25) * Extended(-0.85));
  EXPECT_EQ(product, static_cast<double>(static_cast<long double>(7.728185e25) * -0.85));
  EXPECT_NE(product, 7.728185e25 * -0.85);
}

TEST(Extended, InfinitiesAndNaNsFollowIeee) {
  const Extended inf(HUGE_VAL);
  const Extended one(1.0);
  const Extended zero(0.0);
  EXPECT_TRUE(std::isnan(static_cast<double>(inf - inf)));
  EXPECT_TRUE(std::isnan(static_cast<double>(inf * zero)));
  EXPECT_TRUE(std::isnan(static_cast<double>(zero / zero)));
  EXPECT_TRUE(std::isnan(static_cast<double>(sqrt(-one))));
  EXPECT_EQ(static_cast<double>(one / zero), HUGE_VAL);
  EXPECT_EQ(static_cast<double>(-one / inf), 0.0);
  EXPECT_TRUE(std::signbit(static_cast<double>(-one / inf)));
  EXPECT_FALSE(std::signbit(static_cast<double>(one - one)));
  EXPECT_FALSE(Extended(std::nan("")) == Extended(std::nan("")));
}

}  // namespace
}  // namespace ampelora::testing
