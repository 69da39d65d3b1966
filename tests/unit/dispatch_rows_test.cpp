// SPDX-License-Identifier: GPL-3.0-or-later
// The configurations that run two solvers, end to end through "Calculer": the
// configuration, regime and input modes set by their handlers, the known values typed,
// then the texts and boxes that result.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calculator/dispatch.h"
#include "config/handlers.h"
#include "support/recording_window.h"

namespace ampelora::testing {
namespace {

using Texts = std::vector<std::pair<Field, std::string>>;

Box message(const char* text) { return {Box::Message, text}; }
Box unreadable(const std::string& text) {
  return {Box::Error, "'" + text + "' n'est pas une valeur en virgule flottante correcte."};
}
const Box kOverflow{Box::Error, "Débordement en virgule flottante."};

enum class Regime { Three, Single };
enum class Typed { V, U };

struct Row {
  const char* name;
  Item configuration;
  Regime regime;
  Typed typed;
  Radio factor;            // the power-factor input mode
  Texts typedTexts;        // typed after the window is arranged
  Texts expected;          // field texts after "Calculer"
  std::vector<Box> boxes;  // every box shown, in order
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
std::string caseName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

class DispatchRows : public ::testing::TestWithParam<Row> {};

TEST_P(DispatchRows, Calculate) {
  const Row& r = GetParam();
  RecordingWindow w;
  Store s;
  menuItemClicked(w, r.configuration);
  if (r.regime == Regime::Single) menuItemClicked(w, Item::SinglePhase);
  if (r.typed == Typed::U) w.clickRadio(Radio::U);
  w.clickRadio(r.factor);
  for (const auto& [f, text] : r.typedTexts) w.type(f, text);
  w.clearRecords();

  calculate(w, s);

  EXPECT_EQ(w.boxes(), r.boxes);
  for (const auto& [f, text] : r.expected)
    EXPECT_EQ(w.field(f).text, text) << "field " << RecordingWindow::idx(f);
}

using enum Field;
using enum Item;
using enum Regime;
using T = Typed;
using R = Radio;

// Each configuration with I known, then the voltage from S and I.
// clang-format off
const Row kVoltageCases[] = {
    {"PQI1", PQI, Three, T::V, R::PHI, {{P, "3000"}, {Q, "4000"}, {I, "10"}},
     {{S, "5000"}, {K, "0,6"}, {I, "10"}, {V, "166,66667"}, {U, "288,67513"}}, {}},
    {"PSI1", PSI, Single, T::V, R::PHI, {{P, "600"}, {S, "1000"}, {I, "2"}},
     {{Q, "800"}, {K, "0,6"}, {V, "500"}, {U, ""}}, {}},
    {"PkI1", PkI, Three, T::V, R::COS, {{P, "1000"}, {K, "0,8"}, {I, "2"}},
     {{Q, "750"}, {S, "1250"}, {V, "208,33333"}, {U, "360,84392"}}, {}},
    {"QSI1", QSI, Single, T::V, R::PHI, {{Q, "-8"}, {S, "10"}, {I, "2"}},
     {{P, "6"}, {V, "5"}, {U, ""}}, {}},
    {"QkI1", QkI, Three, T::V, R::PHI, {{Q, "100"}, {PHI, "30"}, {I, "1"}},
     {{P, "173,20508"}, {S, "200"}, {V, "66,666667"}, {U, "115,47005"}}, {}},
    {"SkI1", SkI, Single, T::V, R::COS, {{S, "1000"}, {K, "0,8"}, {I, "2"}},
     {{P, "800"}, {Q, "600"}, {V, "500"}, {U, ""}}, {}},
    // A refusal by the power solver ends the calculation: no conversion error for
    // the empty EditS, no voltage from a typed S.
    {"PQI1RefusedStops", PQI, Three, T::V, R::PHI, {{P, "0"}, {Q, "0"}, {I, "10"}},
     {{S, ""}, {V, ""}, {U, ""}}, {message("P et Q doivent être différents de 0 !")}},
    {"PSI1RefusedStops", PSI, Single, T::V, R::PHI, {{P, "1"}, {S, "-100"}, {I, "1"}},
     {{Q, ""}, {V, ""}, {U, ""}}, {message("S doit être positive !")}},
    // A fault in the power solver stops the voltage solver too.
    {"PQI1FaultStops", PQI, Three, T::V, R::PHI, {{P, "1E200"}, {Q, "1"}, {I, "1"}},
     {{S, ""}, {V, ""}, {U, ""}}, {kOverflow}},
    // The power solver's results stay when the voltage solver fails.
    {"PQI1UnreadableCurrent", PQI, Three, T::V, R::PHI, {{P, "3"}, {Q, "4"}, {I, "deux"}},
     {{S, "5"}, {V, ""}}, {unreadable("deux")}},
    {"SkI1VoltageOverflow", SkI, Three, T::V, R::PHI, {{S, "1E300"}, {PHI, "0"}, {I, "1E-10"}},
     {{P, "1E300"}, {Q, "0"}, {V, ""}, {U, ""}}, {kOverflow}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Voltage, DispatchRows, ::testing::ValuesIn(kVoltageCases), caseName);

// Each configuration with the voltage known, then the current from S and the voltage.
// clang-format off
const Row kCurrentCases[] = {
    {"PQV1", PQV, Three, T::V, R::PHI, {{P, "3"}, {Q, "4"}, {V, "1"}},
     {{S, "5"}, {I, "1,6666667"}, {V, "1"}, {U, "1,7320508"}}, {}},
    {"PSV1", PSV, Three, T::V, R::PHI, {{P, "600"}, {S, "1000"}, {V, "230,0"}},
     {{Q, "800"}, {I, "1,4492754"}, {V, "230"}, {U, "398,37169"}}, {}},
    {"PkV1", PkV, Single, T::V, R::PHI, {{P, "1000"}, {PHI, "300"}, {V, "230"}},
     {{Q, "-1732,0508"}, {S, "2000"}, {I, "8,6956522"}, {V, "230"}, {U, ""}}, {}},
    {"QSV1", QSV, Three, T::U, R::PHI, {{Q, "-8"}, {S, "10"}, {U, "400"}},
     {{P, "6"}, {I, "0,014433757"}, {V, "230,94011"}, {U, "400"}}, {}},
    // The current comes from the S written with 8 digits, 166,66667.
    {"QkI2", QkV, Three, T::V, R::COS, {{Q, "100"}, {K, "0,8"}, {V, "230"}},
     {{P, "133,33333"}, {S, "166,66667"}, {I, "0,2415459"}, {U, "398,37169"}}, {}},
    {"SkV1", SkV, Single, T::V, R::SIN, {{S, "1000"}, {SIN, "-0,6"}, {V, "230"}},
     {{P, "800"}, {Q, "-600"}, {I, "4,3478261"}, {V, "230"}}, {}},
    // The current solver would have rewritten the typed 230,0 as 230.
    {"PSV1RefusedStops", PSV, Three, T::V, R::PHI, {{P, "11"}, {S, "10"}, {V, "230,0"}},
     {{Q, ""}, {I, ""}, {V, "230,0"}, {U, ""}}, {message("S doit être supérieure à |P| !")}},
    {"PQV1UnreadableStops", PQV, Three, T::V, R::PHI, {{P, "x"}, {Q, "4"}, {V, "230,0"}},
     {{S, ""}, {I, ""}, {V, "230,0"}, {U, ""}}, {unreadable("x")}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Current, DispatchRows, ::testing::ValuesIn(kCurrentCases), caseName);

// Each configuration with I and the voltage known: S first, then the power solver reads it
// back from EditS.
// clang-format off
const Row kApparentCases[] = {
    {"IVP1", IVP, Three, T::V, R::PHI, {{P, "0"}, {I, "2"}, {V, "230"}},
     {{S, "1380"}, {V, "230"}, {U, "398,37169"}, {Q, "1380"}, {K, "0"}, {PHI, "90"}}, {}},
    {"IVQ1", IVQ, Single, T::V, R::PHI, {{Q, "276"}, {I, "2"}, {V, "230"}},
     {{S, "460"}, {P, "368"}, {K, "0,8"}, {V, "230"}, {U, ""}}, {}},
    // S = 1.00000004 is shown 1, and P = 0.9 x 1.
    {"IVk1", IVk, Single, T::V, R::COS, {{I, "1"}, {V, "1,00000004"}, {K, "0,9"}},
     {{S, "1"}, {P, "0,9"}, {Q, "0,43588989"}, {PHI, "25,841933"}}, {}},
    {"IVk1ThreePhaseU", IVk, Three, T::U, R::COS, {{I, "2"}, {U, "400"}, {K, "0,8"}},
     {{S, "1385,6406"}, {V, "230,94011"}, {P, "1108,5125"}, {Q, "831,38436"}}, {}},
    // A refusal by SolveApparent ends the calculation: no conversion error for the
    // empty EditS, and an S left from before is not used.
    {"IVP1RefusedStops", IVP, Single, T::V, R::PHI, {{P, "100"}, {I, "0"}, {V, "230"}},
     {{S, ""}, {Q, ""}}, {message("Le courant efficace doit être positif !")}},
    {"IVP1RefusedKeepsStaleS", IVP, Single, T::V, R::PHI,
     {{P, "200"}, {I, "-1"}, {V, "230"}, {S, "460"}, {Q, "448,99889"}},
     {{S, "460"}, {Q, "448,99889"}}, {message("Le courant efficace doit être positif !")}},
    {"IVk1RefusedStops", IVk, Three, T::U, R::COS, {{I, "2"}, {U, "0"}, {K, "0,8"}},
     {{S, ""}, {P, ""}, {U, "0"}}, {message("La tension efficace doit être positive !")}},
    {"IVQ1UnreadableStops", IVQ, Three, T::V, R::PHI, {{Q, "1"}, {I, ""}, {V, "x"}},
     {{S, ""}, {P, ""}}, {unreadable("")}},
    {"IVP1FaultStops", IVP, Single, T::V, R::PHI, {{P, "1"}, {I, "1"}, {V, "1,1E308"}},
     {{S, ""}, {Q, ""}, {V, "1,1E308"}}, {kOverflow}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Apparent, DispatchRows, ::testing::ValuesIn(kApparentCases), caseName);

}  // namespace
}  // namespace ampelora::testing
