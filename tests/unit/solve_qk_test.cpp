// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "calculator/failure.h"
#include "calculator/solvers.h"
#include "power_factor_cases.h"

namespace ampelora::testing {
namespace {

constexpr Setting kAngle{Item::Qk, Field::Q, Radio::PHI};
constexpr Setting kCosine{Item::Qk, Field::Q, Radio::COS};
constexpr Setting kSine{Item::Qk, Field::Q, Radio::SIN};
constexpr Setting kTangent{Item::Qk, Field::Q, Radio::TAN};

constexpr const char* kQZero = "Q doit être différente de 0 var !";
constexpr const char* kAngleRange = "Le déphasage doit être compris entre -360° et +360 !";
constexpr const char* kAngleZero = "Le déphasage doit être différent !";
constexpr const char* kUpperHalf = "Le déphasage doit être compris entre 0 et +180° !";
constexpr const char* kLowerHalf = "Le déphasage doit être compris entre -180° et 0° !";
constexpr const char* kCosineRange = "|k| doit être inférieur à 1 !";
constexpr const char* kSineRange = "Le sinus doit être compris entre -1 et +1 !";
constexpr const char* kSineZero = "Le sinus doit être différent de 0 !";
constexpr const char* kSinePositive = "Le sinus doit être positif !";
constexpr const char* kSineNegative = "Le sinus doit être négatif !";
constexpr const char* kTangentZero = "La tangente doit être différente de 0 !";
constexpr const char* kOverflow = "Débordement en virgule flottante.";

// The angle, sine and tangent modes write the six fields in this order, the typed
// form included.
Writes results(const char* p, const char* s, const char* k, const char* sin, const char* tan,
               const char* phi) {
  return {{Field::P, p},     {Field::S, s},     {Field::K, k},
          {Field::SIN, sin}, {Field::TAN, tan}, {Field::PHI, phi}};
}

// The cosine mode writes the tangent first.
Writes cosineResults(const char* p, const char* s, const char* k, const char* sin, const char* tan,
                     const char* phi) {
  return {{Field::TAN, tan}, {Field::P, p},     {Field::S, s},
          {Field::K, k},     {Field::SIN, sin}, {Field::PHI, phi}};
}

TEST(SolveQk, AngleMode) {
  const FactorCase cases[] = {
      {"Q zero, the angle is not read", "0", "", {}, kQZero},
      {"Q minus zero", "-0", "30", {}, kQZero},
      {"first quadrant", "100", "30",
       results("173,20508", "200", "0,8660254", "0,5", "0,57735027", "30")},
      {"second quadrant: P negative", "100", "150",
       results("-173,20508", "200", "-0,8660254", "0,5", "-0,57735027", "150")},
      {"negative angle with a positive sine", "100", "-300",
       results("57,735027", "115,47005", "0,5", "0,8660254", "1,7320508", "-300")},
      {"Q negative, beyond 180", "-100", "200",
       results("-274,74774", "292,38044", "-0,93969262", "-0,34202014", "0,36397023", "200")},
      {"Q negative, fourth quadrant", "-100", "300",
       results("57,735027", "115,47005", "0,5", "-0,8660254", "-1,7320508", "300")},
      {"typed angle rewritten in the number format", "100", "30,000",
       results("173,20508", "200", "0,8660254", "0,5", "0,57735027", "30")},
      {"large Q stays in range", "1E200", "45",
       results("1E200", "1,4142136E200", "0,70710678", "0,70710678", "1", "45")},

      // Right angles on the side of Q.
      {"90", "100", "90", results("0", "100", "0", "1", "+Inf", "90")},
      {"-270", "100", "-270", results("0", "100", "0", "1", "+Inf", "-270")},
      {"270, Q negative", "-50", "270", results("0", "50", "0", "-1", "-Inf", "270")},
      {"-90, Q negative", "-50", "-90", results("0", "50", "0", "-1", "-Inf", "-90")},

      // The tests in their order: range, zero or half turn, then the side of Q.
      {"a full turn", "100", "360", {}, kAngleRange},
      {"minus a full turn", "-100", "-360", {}, kAngleRange},
      {"0", "100", "0", {}, kAngleZero},
      {"0, Q negative", "-100", "0", {}, kAngleZero},
      {"180", "100", "180", {}, kAngleZero},
      {"-180", "-100", "-180", {}, kAngleZero},
      {"Q positive, -30", "100", "-30", {}, kUpperHalf},
      {"Q positive, -90", "100", "-90", {}, kUpperHalf},
      {"Q positive, 270", "100", "270", {}, kUpperHalf},
      {"Q positive, 200", "100", "200", {}, kUpperHalf},
      {"Q negative, 30", "-100", "30", {}, kLowerHalf},
      {"Q negative, 90", "-100", "90", {}, kLowerHalf},
      {"Q negative, -270", "-100", "-270", {}, kLowerHalf},
      {"Q negative, -200", "-100", "-200", {}, kLowerHalf},
  };
  checkAll(kAngle, cases);
}

TEST(SolveQk, CosineMode) {
  const FactorCase cases[] = {
      {"k positive", "100", "0,8",
       cosineResults("133,33333", "166,66667", "0,8", "0,6", "0,75", "36,869898")},
      {"k negative: P negative", "100", "-0,8",
       cosineResults("-133,33333", "166,66667", "-0,8", "0,6", "-0,75", "143,1301")},
      {"Q negative: the angle negated", "-100", "0,8",
       cosineResults("133,33333", "166,66667", "0,8", "-0,6", "-0,75", "-36,869898")},
      {"both negative", "-100", "-0,8",
       cosineResults("-133,33333", "166,66667", "-0,8", "-0,6", "0,75", "-143,1301")},
      {"k zero", "20", "0", cosineResults("0", "20", "0", "1", "+Inf", "90")},
      {"k zero, Q negative", "-20", "0", cosineResults("0", "20", "0", "-1", "-Inf", "-90")},
      {"k minus zero", "20", "-0", cosineResults("0", "20", "0", "1", "+Inf", "90")},
      {"k 1", "100", "1", {}, kCosineRange},
      {"k -1", "100", "-1", {}, kCosineRange},
      {"k beyond 1", "-100", "1,5", {}, kCosineRange},
  };
  checkAll(kCosine, cases);
}

TEST(SolveQk, SineMode) {
  const FactorCase cases[] = {
      {"Q negative", "-100", "-0,6",
       results("133,33333", "166,66667", "0,8", "-0,6", "-0,75", "-36,869898")},
      {"Q positive", "100", "0,6",
       results("133,33333", "166,66667", "0,8", "0,6", "0,75", "36,869898")},
      {"sine 1", "100", "1", results("0", "100", "0", "1", "+Inf", "90")},
      {"sine -1", "-100", "-1", results("0", "100", "0", "-1", "-Inf", "-90")},

      // The tests in their order: range, zero, then the sign of Q.
      {"beyond 1", "100", "1,5", {}, kSineRange},
      {"below -1, Q positive", "100", "-1,5", {}, kSineRange},
      {"zero", "100", "0", {}, kSineZero},
      {"minus zero", "-100", "-0", {}, kSineZero},
      {"negative, Q positive", "100", "-0,6", {}, kSinePositive},
      {"minus 1, Q positive", "100", "-1", {}, kSinePositive},
      {"positive, Q negative", "-100", "0,6", {}, kSineNegative},
      {"1, Q negative", "-100", "1", {}, kSineNegative},
  };
  checkAll(kSine, cases);
}

TEST(SolveQk, TangentMode) {
  const FactorCase cases[] = {
      {"Q positive, tangent negative: half a turn up", "100", "-0,75",
       results("-133,33333", "166,66667", "-0,8", "0,6", "-0,75", "143,1301")},
      {"Q negative, tangent positive: half a turn down", "-100", "0,75",
       results("-133,33333", "166,66667", "-0,8", "-0,6", "0,75", "-143,1301")},
      {"both negative", "-100", "-0,75",
       results("133,33333", "166,66667", "0,8", "-0,6", "-0,75", "-36,869898")},
      {"both positive", "100", "0,75",
       results("133,33333", "166,66667", "0,8", "0,6", "0,75", "36,869898")},
      {"zero", "100", "0", {}, kTangentZero},
      {"minus zero", "-100", "-0", {}, kTangentZero},
  };
  checkAll(kTangent, cases);
}

TEST(SolveQk, FaultsWriteNothing) {
  // P = Q / tan leaves the range for an angle near 0, and tan rounds to zero for the
  // smallest angle; S = P / k leaves it for a k so small that the angle rounds to 90;
  // the sine mode meets Q / tan like the angle; the tangent mode forms P x P + Q x Q,
  // which overflows even where P and S would fit.
  check(kAngle, {"P overflows", "1E300", "1E-10", {}, kOverflow, Box::Error});
  check(kAngle, {"tangent rounds to zero",
                 "100",
                 "4,9406564584124654E-324",
                 {},
                 "Division par zéro en virgule flottante.",
                 Box::Error});
  check(kCosine, {"P overflows", "1E305", "0,9999999999", {}, kOverflow, Box::Error});
  check(kSine, {"P overflows", "100", "1E-320", {}, kOverflow, Box::Error});
  check(kTangent, {"sum overflows", "1E200", "1", {}, kOverflow, Box::Error});
  check(kTangent, {"sum overflows though S fits", "1E155", "1", {}, kOverflow, Box::Error});
  check(kSine, {"Q read first",
                "x",
                "y",
                {},
                "'x' n'est pas une valeur en virgule flottante correcte.",
                Box::Error});
  check(kTangent, {"tangent empty",
                   "100",
                   "",
                   {},
                   "'' n'est pas une valeur en virgule flottante correcte.",
                   Box::Error});
}

TEST(SolveQk, FaultKinds) {
  struct Fault {
    Setting setting;
    const char* q;
    const char* factor;
    FaultKind kind;
  };
  const Fault faults[] = {
      {kAngle, "100", "4,9406564584124654E-324", FaultKind::DivisionByZero},
      {kCosine, "1E305", "0,9999999999", FaultKind::Overflow},
      {kTangent, "1E155", "1", FaultKind::Overflow},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.factor);
    RecordingWindow w = typed(f.setting, f.q, f.factor);
    Store s;
    try {
      (void)SolveQk(w, s);
      ADD_FAILURE() << "no fault";
    } catch (const FloatingPointFault& e) {
      EXPECT_EQ(e.kind(), f.kind);
    }
    EXPECT_TRUE(w.writes.empty());
  }
}

// A k so small that its arc cosine rounds to exactly 90 degrees: the tangent of that
// rounded angle (1,6331239E16 whatever the sign of k) says nothing of k, and P = Q / tan,
// S = P / k came out with the wrong size, and negative for a negative k. P has the sign
// of k and S is the magnitude of Q (found by the calculation fuzzer).
TEST(SolveQk, CosineSoSmallTheAngleRoundsToNinety) {
  struct Case {
    const char *q, *k, *p, *s;
  };
  const Case cases[] = {
      {"1", "3E-17", "3E-17", "1"},           {"1", "-3E-17", "-3E-17", "1"},
      {"-1", "-3E-17", "-3E-17", "1"},        {"100", "-1E-20", "-1E-18", "100"},
      {"1E100", "1E-300", "1E-200", "1E100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Q ") + c.q + ", k " + c.k);
    RecordingWindow w = typed(kCosine, c.q, c.k);
    Store s;
    calculate(w, s);
    EXPECT_EQ(w.boxes(), std::vector<Box>{});
    EXPECT_EQ(w.field(Field::P).text, c.p);
    EXPECT_EQ(w.field(Field::S).text, c.s);
  }
}

// Each writable form runs in turn and reads its field as the one before left it: the
// cosine mode reads the k that the angle mode has just written.
TEST(SolveQk, EveryWritableFormRuns) {
  RecordingWindow w = typed(kAngle, "100", "30");
  w.setReadOnly(Field::K, false);
  w.type(Field::K, "0,5");
  Store s;
  ASSERT_TRUE(SolveQk(w, s));
  Writes expected = results("173,20508", "200", "0,8660254", "0,5", "0,57735027", "30");
  // From the 8-digit k the sine and tangent come out a hair above those of 30 degrees.
  const Writes again =
      cosineResults("173,20508", "200", "0,8660254", "0,50000001", "0,57735028", "30");
  expected.insert(expected.end(), again.begin(), again.end());
  EXPECT_EQ(w.writes, expected);
  EXPECT_EQ(s.K, 0.8660254);
}

// With no writable form only Q is read.
TEST(SolveQk, NoWritableFormReadsOnlyQ) {
  RecordingWindow w = typed(kAngle, "100", "not read");
  w.setReadOnly(Field::PHI, true);
  Store s;
  EXPECT_TRUE(SolveQk(w, s));
  EXPECT_EQ(s.Q, 100);
  EXPECT_TRUE(w.writes.empty());
  EXPECT_TRUE(w.boxes().empty());

  w.type(Field::Q, "0");
  EXPECT_FALSE(SolveQk(w, s));
  EXPECT_EQ(w.boxes(), (std::vector<Box>{{Box::Message, kQZero}}));
}

}  // namespace
}  // namespace ampelora::testing
