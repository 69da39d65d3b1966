// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "calculator/solvers.h"
#include "power_factor_cases.h"

namespace ampelora::testing {
namespace {

// A setting pairs the solver's item with the field that takes the given power and the radio for
// the typed form. In the tables below a row gives a name, S, the typed form, the expected writes
// in order, and the message of a refusal; a refused row expects no writes.
constexpr Setting kAngle{Item::Sk, Field::S, Radio::PHI};
constexpr Setting kCosine{Item::Sk, Field::S, Radio::COS};
constexpr Setting kSine{Item::Sk, Field::S, Radio::SIN};
constexpr Setting kTangent{Item::Sk, Field::S, Radio::TAN};

// The test on S is strict: 0 and -0 are refused as well as negative values.
constexpr const char* kSPositive = "S doit être positive !";
constexpr const char* kAngleRange = "Le déphasage doit être compris entre -360° et +360 !";
// For this solver the bounds of k and of the sine are themselves accepted: 1 and -1 give results,
// 1,01 is refused.
constexpr const char* kCosineRange = "|k| doit être inférieur à 1 !";
constexpr const char* kSineRange = "Le sinus doit être compris entre -1 et +1 !";

// Each mode writes the five fields other than S and the typed form, in its own order.
Writes angleResults(const char* p, const char* q, const char* k, const char* sin, const char* tan) {
  // Q comes second among the parameters but last among the writes. The order counts, because the
  // recorded writes are compared as a sequence.
  return {{Field::P, p}, {Field::K, k}, {Field::SIN, sin}, {Field::TAN, tan}, {Field::Q, q}};
}
Writes cosineResults(const char* p, const char* q, const char* sin, const char* tan,
                     const char* phi) {
  return {{Field::TAN, tan}, {Field::P, p}, {Field::Q, q}, {Field::SIN, sin}, {Field::PHI, phi}};
}
Writes sineResults(const char* p, const char* q, const char* k, const char* tan, const char* phi) {
  return {{Field::P, p}, {Field::Q, q}, {Field::K, k}, {Field::TAN, tan}, {Field::PHI, phi}};
}
Writes tangentResults(const char* p, const char* q, const char* k, const char* sin,
                      const char* phi) {
  return {{Field::P, p}, {Field::Q, q}, {Field::K, k}, {Field::SIN, sin}, {Field::PHI, phi}};
}

TEST(SolveSk, AngleMode) {
  // S carries no sign of its own, so no quadrant is refused: at 120 degrees P = 1000 x cos = -500
  // and Q = 1000 x sin = 866,0254. At right angles P and k must be exactly 0, not the 6E-14 or so
  // that the cosine of the rounded angle would give P, and the infinite tangent takes the sign of
  // the sine.
  const FactorCase cases[] = {
      {"S zero, the angle is not read", "0", "", {}, kSPositive},
      {"S negative", "-1000", "30", {}, kSPositive},
      {"S minus zero", "-0", "30", {}, kSPositive},
      {"second quadrant", "1000,0", "120,0",
       angleResults("-500", "866,0254", "-0,5", "0,8660254", "-1,7320508")},
      {"fourth quadrant", "1000", "-45",
       angleResults("707,10678", "-707,10678", "0,70710678", "-0,70710678", "-1")},
      {"beyond 180", "1000", "300",
       angleResults("500", "-866,0254", "0,5", "-0,8660254", "-1,7320508")},
      {"0", "1000", "0", angleResults("1000", "0", "1", "0", "0")},
      {"90", "1000", "90", angleResults("0", "1000", "0", "1", "+Inf")},
      {"-270", "1000", "-270", angleResults("0", "1000", "0", "1", "+Inf")},
      {"-90", "1000", "-90", angleResults("0", "-1000", "0", "-1", "-Inf")},
      {"270", "1000", "270", angleResults("0", "-1000", "0", "-1", "-Inf")},
      {"a full turn", "1000", "360", {}, kAngleRange},
      {"minus a full turn", "1000", "-360", {}, kAngleRange},
  };
  checkAll(kAngle, cases);
}

TEST(SolveSk, CosineMode) {
  // An arc cosine lies between 0 and 180 degrees, so Q cannot come out negative here: k = -0,8
  // gives P = -800 and Q = 600. A k of -0 must behave as 0, with tangent +Inf and not -Inf.
  const FactorCase cases[] = {
      {"k zero", "1000", "0,0", cosineResults("0", "1000", "1", "+Inf", "90")},
      {"k minus zero", "1000", "-0", cosineResults("0", "1000", "1", "+Inf", "90")},
      {"k 1", "1000", "1", cosineResults("1000", "0", "0", "0", "0")},
      {"k positive", "1000", "0,8", cosineResults("800", "600", "0,6", "0,75", "36,869898")},
      {"k negative: Q still positive", "1000", "-0,8",
       cosineResults("-800", "600", "0,6", "-0,75", "143,1301")},
      {"k beyond 1", "1000", "1,5", {}, kCosineRange},
      {"k below -1", "1000", "-1,0001", {}, kCosineRange},
  };
  checkAll(kCosine, cases);
}

// A k so small that its arc cosine rounds to exactly 90 degrees: P = S x k is right,
// but the tangent of the rounded angle (1,6331239E16 whatever the sign of k) showed the
// wrong size, and the wrong sign for a negative k. The tangent is sin / k (found by the
// calculation fuzzer).
TEST(SolveSk, CosineSoSmallTheAngleRoundsToNinety) {
  // With k = 3E-17 the tangent is 1 / 3E-17 = 3,3333333E16 and P = 100 x 3E-17 = 3E-15. The angle
  // shows 90 for both signs, so only P and the tangent tell them apart.
  const FactorCase cases[] = {
      {"k positive", "100", "3E-17", cosineResults("3E-15", "100", "1", "3,3333333E16", "90")},
      {"k negative", "100", "-3E-17", cosineResults("-3E-15", "100", "1", "-3,3333333E16", "90")},
  };
  checkAll(kCosine, cases);
}

TEST(SolveSk, SineMode) {
  // An arc sine lies between -90 and 90 degrees, so k and P are never negative; the sign of the
  // sine passes to Q, the tangent and the angle.
  const FactorCase cases[] = {
      {"sine 1", "1000", "1", sineResults("0", "1000", "0", "+Inf", "90")},
      {"sine -1", "1000", "-1", sineResults("0", "-1000", "0", "-Inf", "-90")},
      {"negative sine: P still positive", "1000", "-0,6",
       sineResults("800", "-600", "0,8", "-0,75", "-36,869898")},
      {"sine 0", "1000", "0", sineResults("1000", "0", "1", "0", "0")},
      {"beyond 1", "1000", "1,01", {}, kSineRange},
      {"below -1", "1000", "-1,01", {}, kSineRange},
  };
  checkAll(kSine, cases);
}

TEST(SolveSk, TangentMode) {
  // The arc tangent also keeps to the right half-plane, so P stays positive. For tangent 2, k = 1
  // / sqrt(1 + 4) = 0,4472136, hence P = 447,2136 and Q = 2 x P = 894,42719.
  const FactorCase cases[] = {
      {"negative tangent", "1000", "-0,75",
       tangentResults("800", "-600", "0,8", "-0,6", "-36,869898")},
      {"tangent 2", "1000", "2",
       tangentResults("447,2136", "894,42719", "0,4472136", "0,89442719", "63,434949")},
      {"tangent 0", "1000", "0", tangentResults("1000", "0", "1", "0", "0")},
  };
  checkAll(kTangent, cases);
}

TEST(SolveSk, ConversionErrors) {
  // Both fields are unreadable here, so the text quoted in the message shows which one was
  // converted first.
  check(kAngle, {"S read first",
                 "abc",
                 "",
                 {},
                 "'abc' n'est pas une valeur en virgule flottante correcte.",
                 Box::Error});
  // An empty field is a conversion error, not a zero, which would be a valid tangent.
  check(kTangent, {"tangent empty",
                   "1000",
                   "",
                   {},
                   "'' n'est pas une valeur en virgule flottante correcte.",
                   Box::Error});
}

// Results that stand for zero at 180 degrees, and for k at the 90 degrees of a huge
// tangent, are tiny values, not zero; no fault arises.
TEST(SolveSk, TinyValues) {
  {
    SCOPED_TRACE("angle 180");
    RecordingWindow w = typed(kAngle, "1000", "180");
    Store s;
    ASSERT_TRUE(SolveSk(w, s));
    EXPECT_EQ(s.P, -1000);
    EXPECT_EQ(s.K, -1);
    // The sine of the double nearest pi is about 1,2E-16; Q is 1000 times that, hence its wider
    // bound below.
    for (double tiny : {s.SinPhi, s.TanPhi}) {
      EXPECT_NE(tiny, 0);
      EXPECT_LT(std::abs(tiny), 1e-15);
    }
    EXPECT_NE(s.Q, 0);
    EXPECT_LT(std::abs(s.Q), 1e-12);
    EXPECT_EQ(w.field(Field::P).text, "-1000");
    EXPECT_EQ(w.field(Field::K).text, "-1");
  }
  {
    SCOPED_TRACE("k -1: Q exactly zero");
    RecordingWindow w = typed(kCosine, "1000", "-1");
    Store s;
    ASSERT_TRUE(SolveSk(w, s));
    EXPECT_EQ(s.Phi, 180);
    EXPECT_EQ(s.P, -1000);
    // Unlike the angle form above, Q is exactly 0 although the stored sine is not, so Q must not
    // be formed from that sine.
    EXPECT_EQ(s.Q, 0);
    for (double tiny : {s.SinPhi, s.TanPhi}) {
      EXPECT_NE(tiny, 0);
      EXPECT_LT(std::abs(tiny), 1e-15);
    }
    EXPECT_EQ(w.field(Field::Q).text, "0");
    EXPECT_EQ(w.field(Field::PHI).text, "180");
  }
  for (const char* tangent : {"1E300", "-1E300"}) {
    SCOPED_TRACE(tangent);
    RecordingWindow w = typed(kTangent, "1000", tangent);
    Store s;
    ASSERT_TRUE(SolveSk(w, s));
    const double sign = tangent[0] == '-' ? -1 : 1;
    // The arc tangent of 1E300 rounds to exactly 90 degrees. The cosine is even, so K and P stay
    // positive for both signs while the sine and Q follow the tangent.
    EXPECT_EQ(s.Phi, 90 * sign);
    EXPECT_EQ(s.SinPhi, sign);
    EXPECT_EQ(s.Q, 1000 * sign);
    EXPECT_GT(s.K, 0);
    EXPECT_LT(s.K, 1e-15);
    EXPECT_GT(s.P, 0);
    EXPECT_LT(s.P, 1e-12);
    // The tangent mode does not write its own field, so the typed text stays as it was.
    EXPECT_EQ(w.field(Field::TAN).text, tangent);
  }
}

// Each writable form runs in turn and reads its field as the one before left it: the
// cosine mode reads the k that the angle mode has just written.
TEST(SolveSk, EveryWritableFormRuns) {
  RecordingWindow w = typed(kAngle, "1000", "60");
  w.setReadOnly(Field::K, false);
  w.type(Field::K, "0,8");
  Store s;
  ASSERT_TRUE(SolveSk(w, s));
  Writes expected = angleResults("500", "866,0254", "0,5", "0,8660254", "1,7320508");
  // The second pass starts from the 0,5 written by the first, not from the typed 0,8, which would
  // have given P = 800.
  const Writes again = cosineResults("500", "866,0254", "0,8660254", "1,7320508", "60");
  expected.insert(expected.end(), again.begin(), again.end());
  EXPECT_EQ(w.writes, expected);
}

// With no writable form only S is read and tested.
TEST(SolveSk, NoWritableFormReadsOnlyS) {
  // The text is not a number, so any attempt to convert it would show up as an error.
  RecordingWindow w = typed(kAngle, "1000", "not read");
  w.setReadOnly(Field::PHI, true);
  Store s;
  EXPECT_TRUE(SolveSk(w, s));
  EXPECT_EQ(s.S, 1000);
  EXPECT_TRUE(w.writes.empty());
  EXPECT_TRUE(w.boxes().empty());

  // S is tested even when no form is writable. The first call left no box, so the list holds only
  // this refusal.
  w.type(Field::S, "0");
  EXPECT_FALSE(SolveSk(w, s));
  EXPECT_EQ(w.boxes(), (std::vector<Box>{{Box::Message, kSPositive}}));
}

}  // namespace
}  // namespace ampelora::testing
