// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "calculator/failure.h"
#include "calculator/solvers.h"
#include "power_factor_cases.h"

namespace ampelora::testing {
namespace {

constexpr Setting kAngle{Item::Pk, Field::P, Radio::PHI};
constexpr Setting kCosine{Item::Pk, Field::P, Radio::COS};
constexpr Setting kSine{Item::Pk, Field::P, Radio::SIN};
constexpr Setting kTangent{Item::Pk, Field::P, Radio::TAN};

constexpr const char* kPZero = "P doit être différente de 0 W !";
constexpr const char* kAngleRange = "Le déphasage doit être compris entre -360° et +360 !";
constexpr const char* kRightAngle = "Le |déphasage| doit être différent de 90° !";
constexpr const char* kRightHalf = "Le déphasage doit être compris entre -90° et +90° !";
constexpr const char* kLeftHalf = "Le déphasage doit être compris entre +90° et +270° !";
constexpr const char* kCosineRange = "|k| doit être inférieur à 1 !";
constexpr const char* kCosinePositive = "k doit être positif !";
constexpr const char* kCosineNegative = "k doit être négatif !";
constexpr const char* kSineRange = "Le sinus doit être compris entre -1 et +1 !";
constexpr const char* kOverflow = "Débordement en virgule flottante.";

// Every accepted input writes the same six fields in this order, the typed form
// included.
Writes results(const char* q, const char* s, const char* k, const char* sin, const char* tan,
               const char* phi) {
  return {{Field::Q, q},     {Field::S, s},     {Field::K, k},
          {Field::SIN, sin}, {Field::TAN, tan}, {Field::PHI, phi}};
}

TEST(SolvePk, AngleMode) {
  const FactorCase cases[] = {
      {"P zero", "0", "30", {}, kPZero},
      {"P minus zero", "-0", "30", {}, kPZero},
      {"P zero, the angle is not read", "0", "", {}, kPZero},
      {"fourth quadrant", "1000", "300",
       results("-1732,0508", "2000", "0,5", "-0,8660254", "-1,7320508", "300")},
      {"first quadrant, negative angle", "1000", "-300",
       results("1732,0508", "2000", "0,5", "0,8660254", "1,7320508", "-300")},
      {"P negative, third quadrant", "-1000", "-150",
       results("-577,35027", "1154,7005", "-0,8660254", "-0,5", "0,57735027", "-150")},
      {"P negative, beyond 180", "-1000", "200",
       results("-363,97023", "1064,1778", "-0,93969262", "-0,34202014", "0,36397023", "200")},
      {"just below a full turn", "1000", "359,99",
       results("-0,17453293", "1000", "0,99999998", "-0,00017453292", "-0,00017453293", "359,99")},
      {"typed angle rewritten in the number format", "1000", "30,000",
       results("577,35027", "1154,7005", "0,8660254", "0,5", "0,57735027", "30")},

      // The tests in their order: range, right angle, then the half-plane of P.
      {"a full turn", "1000", "360", {}, kAngleRange},
      {"minus a full turn", "1000", "-360", {}, kAngleRange},
      {"beyond a turn, though a right angle modulo 360", "1000", "450", {}, kAngleRange},
      {"90", "1000", "90", {}, kRightAngle},
      {"-90", "1000", "-90", {}, kRightAngle},
      {"270", "1000", "270", {}, kRightAngle},
      {"-270", "-1000", "-270", {}, kRightAngle},
      {"P positive, left half-plane", "1000", "120", {}, kRightHalf},
      {"P positive, 180", "1000", "180", {}, kRightHalf},
      {"P negative, right half-plane", "-1000", "30", {}, kLeftHalf},
      {"P negative, 0", "-1000", "0", {}, kLeftHalf},
  };
  checkAll(kAngle, cases);
}

TEST(SolvePk, CosineMode) {
  const FactorCase cases[] = {
      {"k positive", "1000", "0,8", results("750", "1250", "0,8", "0,6", "0,75", "36,869898")},
      {"k negative, the same Q", "-1000", "-0,8",
       results("750", "1250", "-0,8", "0,6", "-0,75", "143,1301")},
      {"k 0.5", "1000", "0,5", results("1732,0508", "2000", "0,5", "0,8660254", "1,7320508", "60")},
      {"k 1", "1000", "1", results("0", "1000", "1", "0", "0", "0")},

      // The range first, then the sign that P asks for; k = 0 is refused either way.
      {"k above 1", "1000", "1,0001", {}, kCosineRange},
      {"k below -1, P positive", "1000", "-1,5", {}, kCosineRange},
      {"k zero, P positive", "1000", "0", {}, kCosinePositive},
      {"k negative, P positive", "1000", "-0,5", {}, kCosinePositive},
      {"k zero, P negative", "-1000", "0", {}, kCosineNegative},
      {"k positive, P negative", "-1000", "0,5", {}, kCosineNegative},
  };
  checkAll(kCosine, cases);
}

TEST(SolvePk, SineMode) {
  const FactorCase cases[] = {
      {"P negative", "-800", "0,6", results("600", "1000", "-0,8", "0,6", "-0,75", "143,1301")},
      {"P positive", "800", "0,6", results("600", "1000", "0,8", "0,6", "0,75", "36,869898")},
      {"negative sine", "800", "-0,6",
       results("-600", "1000", "0,8", "-0,6", "-0,75", "-36,869898")},
      {"negative sine, P negative", "-800", "-0,6",
       results("-600", "1000", "-0,8", "-0,6", "0,75", "216,8699")},
      {"sine 1", "1000", "1", {}, kSineRange},
      {"sine -1", "1000", "-1", {}, kSineRange},
      {"sine beyond 1", "-1000", "1,5", {}, kSineRange},
  };
  checkAll(kSine, cases);
}

TEST(SolvePk, TangentMode) {
  const FactorCase cases[] = {
      {"P negative: beyond 180 degrees", "-800", "0,75",
       results("-600", "1000", "-0,8", "-0,6", "0,75", "216,8699")},
      {"P positive", "800", "0,75", results("600", "1000", "0,8", "0,6", "0,75", "36,869898")},
      {"P negative, negative tangent", "-800", "-0,75",
       results("600", "1000", "-0,8", "0,6", "-0,75", "143,1301")},
      {"tangent 0", "1000", "0", results("0", "1000", "1", "0", "0", "0")},
  };
  checkAll(kTangent, cases);
}

TEST(SolvePk, FaultsWriteNothing) {
  // Q = P x tan overflows for a large tangent; P x P overflows in S for a large P.
  check(kTangent, {"Q overflows", "1000", "1E306", {}, kOverflow, Box::Error});
  check(kCosine, {"P x P overflows", "1,5E154", "1", {}, kOverflow, Box::Error});
  check(kAngle, {"Q x Q overflows", "1E300", "45", {}, kOverflow, Box::Error});
  check(kSine, {"sine not a number",
                "1000",
                "0.5",
                {},
                "'0.5' n'est pas une valeur en virgule flottante correcte.",
                Box::Error});
  check(kAngle, {"P read first",
                 "abc",
                 "",
                 {},
                 "'abc' n'est pas une valeur en virgule flottante correcte.",
                 Box::Error});
}

TEST(SolvePk, FaultKinds) {
  RecordingWindow w = typed(kTangent, "1000", "1E306");
  Store s;
  try {
    (void)SolvePk(w, s);
    ADD_FAILURE() << "no fault";
  } catch (const FloatingPointFault& e) {
    EXPECT_EQ(e.kind(), FaultKind::Overflow);
  }
  EXPECT_TRUE(w.writes.empty());
}

// A k so small that its arc cosine rounds to exactly 90 degrees: the tangent of that
// rounded angle (1,6331239E16 whatever the sign of k) says nothing of k, and Q = P x tan
// came out far too small, and negative for a negative P and k. A typed k never makes Q
// negative: Q = P x sin / k (found by the calculation fuzzer).
TEST(SolvePk, CosineSoSmallTheAngleRoundsToNinety) {
  struct Case {
    const char *p, *k, *q, *s;
  };
  const Case cases[] = {
      {"1000", "1E-20", "1E23", "1E23"},
      {"-1000", "-1E-20", "1E23", "1E23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("P ") + c.p + ", k " + c.k);
    RecordingWindow w = typed(kCosine, c.p, c.k);
    Store s;
    calculate(w, s);
    EXPECT_EQ(w.boxes(), std::vector<Box>{});
    EXPECT_EQ(w.field(Field::Q).text, c.q);
    EXPECT_EQ(w.field(Field::S).text, c.s);
  }
}

// At 180 degrees the sine and tangent of the double nearest pi are tiny, not zero,
// and so is Q.
TEST(SolvePk, HalfTurnLeavesTinyValues) {
  RecordingWindow w = typed(kCosine, "-1000", "-1");
  Store s;
  ASSERT_TRUE(SolvePk(w, s));
  EXPECT_EQ(s.Phi, 180);
  EXPECT_EQ(s.K, -1);
  EXPECT_EQ(s.S, 1000);
  for (double tiny : {s.SinPhi, s.TanPhi}) {
    EXPECT_NE(tiny, 0);
    EXPECT_LT(std::abs(tiny), 1e-15);
  }
  EXPECT_NE(s.Q, 0);
  EXPECT_LT(std::abs(s.Q), 1e-12);
  EXPECT_EQ(w.field(Field::PHI).text, "180");
  EXPECT_EQ(w.field(Field::K).text, "-1");
  EXPECT_EQ(w.field(Field::S).text, "1000");
  for (Field f : {Field::SIN, Field::TAN, Field::Q}) EXPECT_NE(w.field(f).text, "0");
}

// Each writable form is read in turn, in the order angle, cosine, sine, tangent; the
// last one decides, and a refusal by any ends the solver.
TEST(SolvePk, EveryWritableFormRuns) {
  RecordingWindow w = typed(kAngle, "1000", "60");
  w.setReadOnly(Field::K, false);
  w.type(Field::K, "0,8");
  Store s;
  ASSERT_TRUE(SolvePk(w, s));
  EXPECT_EQ(w.writes, results("750", "1250", "0,8", "0,6", "0,75", "36,869898"));

  w.type(Field::PHI, "120");
  w.clearRecords();
  EXPECT_FALSE(SolvePk(w, s));
  EXPECT_EQ(w.boxes(), (std::vector<Box>{{Box::Message, kRightHalf}}));
  EXPECT_TRUE(w.writes.empty());
}

// With no writable form the store's four forms are used as they stand.
TEST(SolvePk, NoWritableFormUsesTheStore) {
  RecordingWindow w = typed(kAngle, "1000", "");
  w.setReadOnly(Field::PHI, true);
  Store s{.Phi = 36.869897645844021, .K = 0.8, .SinPhi = 0.6, .TanPhi = 0.75};
  ASSERT_TRUE(SolvePk(w, s));
  EXPECT_EQ(w.writes, results("750", "1250", "0,8", "0,6", "0,75", "36,869898"));
}

}  // namespace
}  // namespace ampelora::testing
