// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calculator/dispatch.h"
#include "calculator/failure.h"
#include "calculator/solvers.h"
#include "config/handlers.h"
#include "support/recording_window.h"

namespace ampelora::testing {
namespace {

using Texts = std::vector<std::pair<Field, std::string>>;

const Box kCurrentRefused{Box::Message, "Le courant efficace doit être positif !"};
const Box kVoltageRefused{Box::Message, "La tension efficace doit être positive !"};
const Box kOverflow{Box::Error, "Débordement en virgule flottante."};

Box unreadable(const std::string& text) {
  return {Box::Error, "'" + text + "' n'est pas une valeur en virgule flottante correcte."};
}

enum class Regime { Three, Single };
enum class Typed { V, U };

// The window in a regime and a voltage input mode, as the menu and radio buttons set them.
void setUp(RecordingWindow& w, Regime regime, Typed typed) {
  if (regime == Regime::Single) menuItemClicked(w, Item::SinglePhase);
  if (typed == Typed::U) w.clickRadio(Radio::U);
}

// Runs one solver as the dispatch does: a calculation error is shown in the error box.
// Returns the solver's result, or nothing when it threw.
std::optional<bool> run(RecordingWindow& w, Store& s, Solver solver) {
  try {
    return solver(w, s);
  } catch (const CalculationError& e) {
    w.showError(errorBoxText(e.what()));
    return std::nullopt;
  }
}

struct Case {
  const char* name;
  Solver solver;
  Regime regime;
  Typed typed;
  Texts inputs;
  Texts writes;            // every field text written, in order
  std::vector<Box> boxes;  // empty on success
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class CurrentVoltage : public ::testing::TestWithParam<Case> {};

TEST_P(CurrentVoltage, WritesAndBoxes) {
  const Case& c = GetParam();
  RecordingWindow w;
  Store s;
  setUp(w, c.regime, c.typed);
  for (const auto& [f, text] : c.inputs) w.type(f, text);
  w.clearRecords();

  const std::optional<bool> result = run(w, s, c.solver);

  EXPECT_EQ(w.writes, c.writes);
  EXPECT_EQ(w.boxes(), c.boxes);
  if (c.boxes.empty()) {
    EXPECT_EQ(result, true);
  } else if (c.boxes[0].kind == Box::Message) {
    EXPECT_EQ(result, false);  // a refusal ends the calculation in the dispatch
  } else {
    EXPECT_EQ(result, std::nullopt);
  }
}

using enum Regime;
using enum Field;
using T = Typed;

// S = 1000 VA unless the case says otherwise.
// clang-format off
const Case kSolveVoltageCases[] = {
    {"ThreePhase", SolveVoltage, Three, T::V, {{S, "1000"}, {I, "2"}},
     {{V, "166,66667"}, {U, "288,67513"}}, {}},
    // The voltage input mode does not matter: both fields are overwritten.
    {"ThreePhaseOverwritesATypedU", SolveVoltage, Three, T::U, {{S, "1000"}, {I, "2"}, {U, "400"}},
     {{V, "166,66667"}, {U, "288,67513"}}, {}},
    {"SinglePhaseEmptiesU", SolveVoltage, Single, T::V, {{S, "1000"}, {I, "2"}, {U, "old"}},
     {{V, "500"}, {U, ""}}, {}},
    // S is not tested: a negative or zero S gives such voltages.
    {"ThreePhaseNegativeS", SolveVoltage, Three, T::V, {{S, "-100"}, {I, "1"}},
     {{V, "-33,333333"}, {U, "-57,735027"}}, {}},
    {"SinglePhaseNegativeS", SolveVoltage, Single, T::V, {{S, "-100"}, {I, "1"}},
     {{V, "-100"}, {U, ""}}, {}},
    {"ZeroS", SolveVoltage, Three, T::V, {{S, "0"}, {I, "5"}}, {{V, "0"}, {U, "0"}}, {}},
    {"ZeroCurrent", SolveVoltage, Three, T::V, {{S, "1000"}, {I, "0"}}, {}, {kCurrentRefused}},
    {"NegativeZeroCurrent", SolveVoltage, Single, T::V, {{S, "1000"}, {I, "-0"}}, {},
     {kCurrentRefused}},
    {"NegativeCurrent", SolveVoltage, Single, T::V, {{S, "1000"}, {I, "-2"}}, {},
     {kCurrentRefused}},
    // Both fields are read before the current is tested; EditI first.
    {"SReadBeforeTheTest", SolveVoltage, Three, T::V, {{S, "x"}, {I, "0"}}, {}, {unreadable("x")}},
    {"IReadFirst", SolveVoltage, Three, T::V, {{S, "b"}, {I, "a"}}, {}, {unreadable("a")}},
    {"EmptyS", SolveVoltage, Single, T::V, {{I, "2"}}, {}, {unreadable("")}},
    {"ThreePhaseQuotientOverflow", SolveVoltage, Three, T::V, {{S, "1E300"}, {I, "1E-10"}}, {},
     {kOverflow}},
    {"SinglePhaseQuotientOverflow", SolveVoltage, Single, T::V, {{S, "1E300"}, {I, "1E-10"}}, {},
     {kOverflow}},
    // V fits, sqrt 3 x V does not: nothing is written, not even V.
    {"UOverflowBeforeAnyWrite", SolveVoltage, Three, T::V, {{S, "1,5E308"}, {I, "0,33333333"}}, {},
     {kOverflow}},
    // A quotient below the double range is 0, shown as such: underflow is no fault.
    {"SinglePhaseQuotientUnderflow", SolveVoltage, Single, T::V, {{S, "1E-300"}, {I, "1E300"}},
     {{V, "0"}, {U, ""}}, {}},
    {"ThreePhaseQuotientUnderflow", SolveVoltage, Three, T::V, {{S, "-1E-300"}, {I, "1E300"}},
     {{V, "0"}, {U, "0"}}, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(SolveVoltage, CurrentVoltage, ::testing::ValuesIn(kSolveVoltageCases),
                         caseName);

// clang-format off
const Case kSolveCurrentCases[] = {
    {"SinglePhaseWritesOnlyI", SolveCurrent, Single, T::V, {{S, "1000"}, {V, "230"}},
     {{I, "4,3478261"}}, {}},
    // The typed voltage is written back by the writing rule.
    {"ThreePhaseV", SolveCurrent, Three, T::V, {{S, "1000"}, {V, "230,0"}},
     {{V, "230"}, {U, "398,37169"}, {I, "1,4492754"}}, {}},
    {"ThreePhaseU", SolveCurrent, Three, T::U, {{S, "1000"}, {U, "400"}},
     {{V, "230,94011"}, {U, "400"}, {I, "1,4433757"}}, {}},
    // Only the field of the checked button is read.
    {"UModeIgnoresEditV", SolveCurrent, Three, T::U, {{S, "1000"}, {V, "junk"}, {U, "400"}},
     {{V, "230,94011"}, {U, "400"}, {I, "1,4433757"}}, {}},
    {"VModeIgnoresEditU", SolveCurrent, Three, T::V, {{S, "1000"}, {V, "230"}, {U, "junk"}},
     {{V, "230"}, {U, "398,37169"}, {I, "1,4492754"}}, {}},
    {"NegativeS", SolveCurrent, Single, T::V, {{S, "-1000"}, {V, "230"}}, {{I, "-4,3478261"}}, {}},
    {"ZeroV", SolveCurrent, Three, T::V, {{S, "1000"}, {V, "0"}}, {}, {kVoltageRefused}},
    {"NegativeVSinglePhase", SolveCurrent, Single, T::V, {{S, "1000"}, {V, "-230"}}, {},
     {kVoltageRefused}},
    {"ZeroU", SolveCurrent, Three, T::U, {{S, "1000"}, {U, "0"}}, {}, {kVoltageRefused}},
    {"NegativeU", SolveCurrent, Three, T::U, {{S, "1000"}, {U, "-400"}}, {}, {kVoltageRefused}},
    {"SReadFirst", SolveCurrent, Three, T::V, {{S, "x"}, {V, "y"}}, {}, {unreadable("x")}},
    {"SReadBeforeTheVoltageTest", SolveCurrent, Single, T::V, {{S, "x"}, {V, "0"}}, {},
     {unreadable("x")}},
    {"EmptyVoltage", SolveCurrent, Three, T::U, {{S, "1000"}, {V, "230"}}, {}, {unreadable("")}},
    {"ThreePhaseQuotientOverflow", SolveCurrent, Three, T::V, {{S, "1E300"}, {V, "1E-10"}}, {},
     {kOverflow}},
    {"ThreePhaseQuotientOverflowFromU", SolveCurrent, Three, T::U, {{S, "1E300"}, {U, "1E-10"}}, {},
     {kOverflow}},
    {"SinglePhaseQuotientOverflow", SolveCurrent, Single, T::V, {{S, "1E300"}, {V, "1E-10"}}, {},
     {kOverflow}},
    // U is computed in single-phase too, and before the voltage is tested.
    {"SinglePhaseUOverflow", SolveCurrent, Single, T::V, {{S, "1"}, {V, "1,1E308"}}, {},
     {kOverflow}},
    {"UOverflowComesBeforeTheRefusal", SolveCurrent, Three, T::V, {{S, "1"}, {V, "-1,1E308"}}, {},
     {kOverflow}},
    // 3 x V exceeds the largest double, but it is never stored: no fault.
    {"HugeUGivesATinyCurrent", SolveCurrent, Three, T::U, {{S, "1"}, {U, "1,7E308"}},
     {{V, "9,8149546E307"}, {U, "1,7E308"}, {I, "3,3961781E-309"}}, {}},
    // S / V below the double range: the current is 0, no fault (S from Q = -3,4745E-28).
    {"SinglePhaseQuotientUnderflow", SolveCurrent, Single, T::V, {{S, "3,4745E-28"}, {V, "1E308"}},
     {{I, "0"}}, {}},
    {"ThreePhaseQuotientUnderflow", SolveCurrent, Three, T::V, {{S, "1E-16"}, {V, "1E308"}},
     {{V, "1E308"}, {U, "1,7320508E308"}, {I, "0"}}, {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(SolveCurrent, CurrentVoltage, ::testing::ValuesIn(kSolveCurrentCases),
                         caseName);

// clang-format off
const Case kSolveApparentCases[] = {
    {"SinglePhaseWritesOnlyS", SolveApparent, Single, T::V, {{I, "2"}, {V, "230"}}, {{S, "460"}},
     {}},
    {"ThreePhaseV", SolveApparent, Three, T::V, {{I, "2"}, {V, "230,0"}},
     {{S, "1380"}, {V, "230"}, {U, "398,37169"}}, {}},
    {"ThreePhaseU", SolveApparent, Three, T::U, {{I, "2"}, {V, "junk"}, {U, "400"}},
     {{S, "1385,6406"}, {V, "230,94011"}, {U, "400"}}, {}},
    // The current is tested before the voltage field is read.
    {"ZeroCurrentVoltageUnread", SolveApparent, Three, T::V, {{I, "0"}, {V, "x"}}, {},
     {kCurrentRefused}},
    {"NegativeCurrent", SolveApparent, Single, T::V, {{I, "-1"}, {V, "230"}}, {},
     {kCurrentRefused}},
    {"ZeroV", SolveApparent, Single, T::V, {{I, "2"}, {V, "0"}}, {}, {kVoltageRefused}},
    {"NegativeU", SolveApparent, Three, T::U, {{I, "2"}, {U, "-400"}}, {}, {kVoltageRefused}},
    {"IReadFirst", SolveApparent, Three, T::V, {{I, "x"}, {V, "y"}}, {}, {unreadable("x")}},
    {"EmptyCurrent", SolveApparent, Three, T::V, {{V, "230"}}, {}, {unreadable("")}},
    {"UnreadableU", SolveApparent, Three, T::U, {{I, "2"}, {V, "230"}, {U, " 4 00"}}, {},
     {unreadable(" 4 00")}},
    {"SinglePhaseUOverflow", SolveApparent, Single, T::V, {{I, "1"}, {V, "1,1E308"}}, {},
     {kOverflow}},
    {"SinglePhaseProductOverflow", SolveApparent, Single, T::V, {{I, "10"}, {V, "1E308"}}, {},
     {kOverflow}},
    {"ThreePhaseProductOverflow", SolveApparent, Three, T::V, {{I, "1"}, {V, "1E308"}}, {},
     {kOverflow}},
    // 3 x V exceeds the largest double, the stored S does not: no fault.
    {"ThreePhaseProductInRange", SolveApparent, Three, T::V, {{I, "0,5"}, {V, "1E308"}},
     {{S, "1,5E308"}, {V, "1E308"}, {U, "1,7320508E308"}}, {}},
    {"ProductUnderflow", SolveApparent, Single, T::V, {{I, "1E-200"}, {V, "1E-200"}}, {{S, "0"}},
     {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(SolveApparent, CurrentVoltage, ::testing::ValuesIn(kSolveApparentCases),
                         caseName);

// A refusal keeps the values read before the test; the single-phase U is stored though
// it is never shown.
TEST(CurrentVoltageStore, RefusalKeepsWhatWasRead) {
  RecordingWindow w;
  Store s;
  w.type(I, "2");
  w.type(V, "-230");
  EXPECT_FALSE(SolveApparent(w, s));
  EXPECT_EQ(s.I, 2);
  EXPECT_EQ(s.V, -230);
  EXPECT_LT(s.U, 0);

  w.type(S, "7");
  w.type(I, "0");
  EXPECT_FALSE(SolveVoltage(w, s));
  EXPECT_EQ(s.S, 7);
  EXPECT_EQ(s.I, 0);
}

TEST(CurrentVoltageStore, SinglePhaseStoresU) {
  RecordingWindow w;
  Store s;
  menuItemClicked(w, Item::SinglePhase);
  w.type(S, "1000");
  w.type(V, "230");
  EXPECT_TRUE(SolveCurrent(w, s));
  EXPECT_NEAR(s.U, 398.37169, 1e-5);
  EXPECT_EQ(w.field(U).text, "");
}

// sqrt 3 x V and U / sqrt 3 are inverse within a rounding: a typed U comes back as U.
TEST(CurrentVoltageStore, TypedUComesBackUnchanged) {
  for (const char* typed : {"400", "690", "1,5", "33000", "0,001"}) {
    SCOPED_TRACE(typed);
    RecordingWindow w;
    Store s;
    w.clickRadio(Radio::U);
    w.type(I, "3");
    w.type(U, typed);
    EXPECT_TRUE(SolveApparent(w, s));
    EXPECT_EQ(w.field(U).text, typed);
    EXPECT_NEAR(s.S, std::sqrt(3.0) * 3 * s.U, 1e-12 * s.S);
  }
}

}  // namespace
}  // namespace ampelora::testing
