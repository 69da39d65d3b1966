// SPDX-License-Identifier: GPL-3.0-or-later
// The headless window calculate() against the same window driven click by click: the
// same texts and boxes after the same user actions, also when calculate() takes its
// short way (no menu procedure for a repeated configuration).
#include "headless/headless_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/dispatch.h"
#include "config/handlers.h"
#include "numbers/numtext.h"
#include "tests/support/calculation_rows.h"
#include "tests/support/recording_window.h"

namespace ampelora {
namespace {

using testing::kRows;
using testing::RecordingWindow;
using testing::Row;
using Outcome = HeadlessWindow::Outcome;

struct Typed {
  Field field;
  std::string text;
};

struct Step {
  bool singlePhase;
  int configuration;
  Radio factorForm;
  Radio voltageForm;
  std::vector<Typed> typed;
};

// What a person does in the window for a step: the regime, the configuration, the
// input forms, the values, "Calculer".
void byHand(RecordingWindow& w, Store& s, const Step& step) {
  w.setDecimalSeparator('.');
  menuItemClicked(w, step.singlePhase ? Item::SinglePhase : Item::ThreePhase);
  menuItemClicked(w, static_cast<Item>(step.configuration));
  const KnownQuantities k = HeadlessWindow::known(step.configuration);
  if (k.k) w.clickRadio(step.factorForm);
  if (k.v) w.clickRadio(step.voltageForm);
  for (const Typed& t : step.typed) w.setText(t.field, t.text);
  w.clearBoxes();
  calculate(w, s);
}

Outcome headless(HeadlessWindow& w, const Step& step) {
  std::vector<HeadlessWindow::Input> inputs;
  for (const Typed& t : step.typed) inputs.push_back({t.field, t.text});
  return w.calculate(
      {step.singlePhase, step.configuration, step.factorForm, step.voltageForm, inputs});
}

void expectSameWindow(const HeadlessWindow& h, Outcome outcome, const RecordingWindow& f,
                      const std::string& where) {
  for (int i = 0; i < kFieldCount; ++i)
    EXPECT_EQ(h.shown(static_cast<Field>(i)), f.fields()[i].text) << where << ", field " << i;
  ASSERT_EQ(h.boxes().size(), f.boxes().size()) << where;
  for (std::size_t b = 0; b < f.boxes().size(); ++b) {
    EXPECT_EQ(h.boxes()[b].text, f.boxes()[b].text) << where;
    EXPECT_EQ(h.boxes()[b].kind == ShownBox::Error, f.boxes()[b].kind == testing::Box::Error);
  }
  const Outcome expected = f.boxes().empty()                                 ? Outcome::Ok
                           : f.boxes().front().kind == testing::Box::Message ? Outcome::Refused
                                                                             : Outcome::Error;
  EXPECT_EQ(outcome, expected) << where;
  for (Field g : {Field::K, Field::SIN, Field::TAN, Field::PHI, Field::V, Field::U})
    EXPECT_EQ(h.readOnly(g), f.readOnly(g)) << where;
}

// Sequences of calculations in one window, each step compared with a fresh recording window
// in which a person does that step.
const std::vector<std::vector<Step>> kSequences = {
    // The same configuration twice: a refusal after a result must not show the stale
    // results of the row before.
    {{false, 0, Radio::PHI, Radio::V, {{Field::P, "3000"}, {Field::Q, "4000"}}},
     {false, 0, Radio::PHI, Radio::V, {{Field::P, "0"}, {Field::Q, "0"}}}},
    // A conversion error in the second solver after the first solver wrote its results.
    {{false,
      14,
      Radio::COS,
      Radio::U,
      {{Field::P, "100000"}, {Field::K, "0.8"}, {Field::U, "400"}}},
     {false, 14, Radio::COS, Radio::U, {{Field::P, "100000"}, {Field::K, "0.8"}, {Field::U, "x"}}},
     {false, 14, Radio::COS, Radio::U, {{Field::P, "2"}, {Field::K, "0.5"}, {Field::U, "1"}}}},
    // Regime changes under the same configuration.
    {{false, 12, Radio::PHI, Radio::U, {{Field::P, "3000"}, {Field::Q, "4000"}, {Field::U, "400"}}},
     {true, 12, Radio::PHI, Radio::V, {{Field::P, "3000"}, {Field::Q, "4000"}, {Field::V, "230"}}},
     {false,
      12,
      Radio::PHI,
      Radio::V,
      {{Field::P, "3000"}, {Field::Q, "4000"}, {Field::V, "230"}}}},
    // Power-factor forms changing under the same configuration.
    {{false, 5, Radio::TAN, Radio::V, {{Field::S, "1000"}, {Field::TAN, "0.75"}}},
     {false, 5, Radio::SIN, Radio::V, {{Field::S, "1000"}, {Field::SIN, "0.6"}}},
     {false, 5, Radio::PHI, Radio::V, {{Field::S, "1000"}, {Field::PHI, "90"}}},
     {false, 5, Radio::PHI, Radio::V, {{Field::S, "1000"}, {Field::PHI, "30"}}}},
    // Infinite tangent, then the first configuration with the current.
    {{false, 3, Radio::PHI, Radio::V, {{Field::Q, "1000"}, {Field::S, "1000"}}},
     {false, 20, Radio::COS, Radio::U, {{Field::K, "0.9"}, {Field::I, "2"}, {Field::U, "400"}}},
     {true, 20, Radio::COS, Radio::V, {{Field::K, "0.9"}, {Field::I, "-2"}, {Field::V, "230"}}}},
};

TEST(HeadlessWindow, EachStepOfASequenceShowsWhatTheWindowShowsForThatStepAlone) {
  int n = 0;
  for (const auto& sequence : kSequences) {
    HeadlessWindow h;
    int s = 0;
    for (const Step& step : sequence) {
      RecordingWindow person;
      Store store;
      byHand(person, store, step);
      const Outcome outcome = headless(h, step);
      expectSameWindow(h, outcome, person,
                       "sequence " + std::to_string(n) + " step " + std::to_string(s++));
    }
    ++n;
  }
}

TEST(HeadlessWindow, EveryConfigurationMatchesTheWindowInEveryRegimeAndVoltageForm) {
  struct Mode {
    bool singlePhase;
    Radio voltage;
  };
  for (Mode mode : {Mode{false, Radio::V}, Mode{false, Radio::U}, Mode{true, Radio::V}}) {
    HeadlessWindow h;  // one window for all: the short way is taken between repeats
    for (const Row& row : kRows) {
      Step step{mode.singlePhase, static_cast<int>(row.item), Radio::PHI, mode.voltage, {}};
      for (const auto& [field, text] : row.typed) {
        if (text == nullptr) continue;
        const Field f = field == Field::V && mode.voltage == Radio::U ? Field::U : field;
        step.typed.push_back({f, f == Field::U ? "400" : text});
      }
      for (int repeat = 0; repeat < 2; ++repeat) {
        RecordingWindow person;
        Store store;
        byHand(person, store, step);
        expectSameWindow(h, headless(h, step), person, std::string(objectName(row.item)));
      }
    }
  }
}

// The value behind each field is the full double the solver stored: written with the
// window's rule it gives the field's text, and it is not the 8-digit text read back.
TEST(HeadlessWindow, RecordedValuesAreTheStoredDoublesBehindTheTexts) {
  HeadlessWindow h;
  h.setRecordValues(true);
  const HeadlessWindow::Input inputs[] = {{Field::P, "1000"}, {Field::K, "0.7"}, {Field::V, "230"}};
  ASSERT_EQ(h.calculate({false, 14, Radio::COS, Radio::V, inputs}), Outcome::Ok);
  for (int i = 0; i < kFieldCount; ++i) {
    const auto f = static_cast<Field>(i);
    ASSERT_TRUE(h.value(f).has_value()) << i;
    EXPECT_EQ(formatNumber(*h.value(f), '.'), h.shown(f)) << i;
  }
  // S = 1000 / 0.7 has more than 8 digits; its text does not.
  EXPECT_NE(*h.value(Field::S), readNumber(h.shown(Field::S), '.').value);
  EXPECT_DOUBLE_EQ(*h.value(Field::S), 1000 / 0.7);
  EXPECT_EQ(*h.value(Field::P), 1000);  // a typed value

  const HeadlessWindow::Input vertical[] = {{Field::Q, "1000"}, {Field::S, "1000"}};
  ASSERT_EQ(h.calculate({false, 3, Radio::PHI, Radio::V, vertical}), Outcome::Ok);
  EXPECT_EQ(h.shown(Field::TAN), "+Inf");
  EXPECT_EQ(h.value(Field::TAN), std::numeric_limits<double>::infinity());
  EXPECT_FALSE(h.value(Field::I).has_value());  // emptied, not involved
}

TEST(HeadlessWindow, ARadioButtonRunsItsHandlerOnlyWhenItBecomesChecked) {
  HeadlessWindow h;
  h.setText(Field::PHI, "30");
  h.setChecked(Radio::PHI, true);  // already checked: nothing runs
  EXPECT_EQ(h.shown(Field::PHI), "30");
  h.setChecked(Radio::COS, true);
  EXPECT_EQ(h.shown(Field::PHI), "");
  EXPECT_FALSE(h.checked(Radio::PHI));
  EXPECT_FALSE(h.readOnly(Field::K));
  EXPECT_TRUE(h.readOnly(Field::PHI));
  EXPECT_TRUE(h.checked(Radio::V));  // the other group is untouched
}

TEST(HeadlessWindow, FindsEachConfigurationByItsKnownQuantities) {
  for (int c = 0; c < kConfigurationCount; ++c)
    EXPECT_EQ(HeadlessWindow::findConfiguration(HeadlessWindow::known(c)), c);
  EXPECT_EQ(HeadlessWindow::findConfiguration({true, true, true, false, false, false}), -1);
}

TEST(HeadlessWindow, RefusesARequestThePersonCouldNotMake) {
  HeadlessWindow h;
  EXPECT_THROW(h.calculate({true, 12, Radio::PHI, Radio::U, {}}), std::invalid_argument);
  EXPECT_THROW(h.calculate({false, 21, Radio::PHI, Radio::V, {}}), std::invalid_argument);
}

}  // namespace
}  // namespace ampelora
