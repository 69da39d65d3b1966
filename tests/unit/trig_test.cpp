// SPDX-License-Identifier: GPL-3.0-or-later
// The trigonometric functions against the x87's long double ones, which carry 11 more
// bits: on random arguments of every size the result is the double nearest the
// long double value, wherever that value is not so near halfway between two doubles
// that its own error could decide. Exact values and signed zeros at the ends.
#include "numbers/trig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

namespace ampelora::testing {
namespace {

static_assert(LDBL_MANT_DIG == 64, "the reference is the x87 extended format");

struct Function {
  const char* name;
  double (*ours)(double);
  long double (*reference)(long double);
  double low;  // the arguments drawn: |x| within [low, high] times a power of two
  double high;
};

// True when `reference` settles which double is nearest: it lies farther than a
// thousandth of an ulp from halfway between two doubles.
bool decides(long double reference) {
  const double d = static_cast<double>(reference);
  const double other = std::nextafter(d, reference > d ? HUGE_VAL : -HUGE_VAL);
  const long double halfway = (static_cast<long double>(d) + other) / 2;
  return std::fabs((reference - halfway) / (static_cast<long double>(other) - d)) > 1e-3L;
}

TEST(Trig, CorrectlyRoundedOnRandomArguments) {
  const Function functions[] = {
      {"sine", fp::sine, sinl, 0, 7},
      {"cosine", fp::cosine, cosl, 0, 7},
      {"tangent", fp::tangent, tanl, 0, 7},
      {"arc sine", fp::arcSine, asinl, 0, 1},
      {"arc cosine", fp::arcCosine, acosl, 0, 1},
      {"arc tangent", fp::arcTangent, atanl, 0, 1},
  };
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> unit(0, 1);
  for (const Function& f : functions) {
    int checked = 0;
    for (int i = 0; i < 300'000; ++i) {
      double x = f.low + (f.high - f.low) * unit(random);
      // A third of them small, down to the denormals; the arc tangent's also large.
      if (i % 3 == 1) x = std::ldexp(x, -static_cast<int>(random() % 1080));
      if (i % 3 == 2 && f.ours == fp::arcTangent)
        x = std::ldexp(x, static_cast<int>(random() % 1020));
      if (i % 2 == 1) x = -x;
      const long double reference = f.reference(x);
      if (!decides(reference)) continue;
      ++checked;
      ASSERT_EQ(f.ours(x), static_cast<double>(reference))
          << f.name << std::hexfloat << " of " << x;
    }
    EXPECT_GT(checked, 290'000) << f.name;
  }
}

TEST(Trig, ExactValuesAndSignedZeros) {
  const double piOver2 = 0x1.921fb54442d18p+0;
  EXPECT_EQ(fp::arcSine(1), piOver2);
  EXPECT_EQ(fp::arcSine(-1), -piOver2);
  EXPECT_EQ(fp::arcCosine(1), 0.0);
  EXPECT_EQ(fp::arcCosine(-1), 2 * piOver2);
  EXPECT_EQ(fp::arcCosine(0), piOver2);
  EXPECT_EQ(fp::arcTangent(HUGE_VAL), piOver2);
  EXPECT_EQ(fp::arcTangent(-DBL_MAX), -piOver2);
  EXPECT_EQ(fp::cosine(0), 1.0);
  for (double (*f)(double) : {fp::sine, fp::tangent, fp::arcSine, fp::arcTangent}) {
    EXPECT_TRUE(std::signbit(f(-0.0)));
    EXPECT_FALSE(std::signbit(f(0.0)));
    EXPECT_EQ(f(DBL_TRUE_MIN), DBL_TRUE_MIN);
  }
  EXPECT_TRUE(std::isnan(fp::arcSine(1.0000000000000002)));
  EXPECT_TRUE(std::isnan(fp::arcCosine(-1.0000000000000002)));
}

}  // namespace
}  // namespace ampelora::testing
