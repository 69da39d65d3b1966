// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/modes.h"

#include <gtest/gtest.h>

#include "config/handlers.h"
#include "support/recording_window.h"

namespace ampelora::testing {
namespace {

// The two arrays run in parallel: the button at an index makes the field at the same index the
// input. Keep their order the same.
constexpr Field kFactorFields[] = {Field::PHI, Field::K, Field::SIN, Field::TAN};
constexpr Radio kFactorRadios[] = {Radio::PHI, Radio::COS, Radio::SIN, Radio::TAN};

TEST(PowerFactorMode, EachButtonMakesItsFieldTheOneInput) {
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(m);
    RecordingWindow w;
    // A click on the button already checked runs no handler, so PHI is approached from TAN and the
    // other three from PHI.
    w.clickRadio(m == 0 ? Radio::TAN : Radio::PHI);  // start from another mode
    // All four fields get a text, the read-only ones too, so that each must be seen to be emptied.
    // P is filled as a control: it lies outside the group and must keep its 3.
    for (Field f : kFactorFields) w.type(f, "7");
    w.type(Field::P, "3");
    w.clearRecords();

    w.clickRadio(kFactorRadios[m]);

    ASSERT_EQ(w.radioClicks, std::vector<Radio>{kFactorRadios[m]});
    for (int f = 0; f < 4; ++f) {
      EXPECT_EQ(w.field(kFactorFields[f]).readOnly, f != m);
      EXPECT_EQ(w.hasInputColours(kFactorFields[f]), f == m);
      EXPECT_EQ(w.hasOutputColours(kFactorFields[f]), f != m);
      EXPECT_EQ(w.field(kFactorFields[f]).text, "");
      EXPECT_EQ(w.checked(kFactorRadios[f]), f == m);
    }
    EXPECT_EQ(w.field(Field::P).text, "3");
  }
}

// The handler empties the factor fields, so a typed 0,8 that survives the second click shows that
// it did not run.
TEST(PowerFactorMode, ClickOnTheCheckedButtonRunsNothing) {
  RecordingWindow w;
  w.clickRadio(Radio::COS);
  w.type(Field::K, "0,8");
  w.clearRecords();
  w.clickRadio(Radio::COS);
  EXPECT_TRUE(w.radioClicks.empty());
  EXPECT_EQ(w.field(Field::K).text, "0,8");
}

// The four flags from which expectState derives the state of the regime items, the voltage buttons
// and both voltage fields.
struct VoltageState {
  bool single;    // monophas1 checked
  bool uMode;     // RadioButtonU checked
  bool uShown;    // EditU and RadioButtonU visible
  bool uEnabled;  // RadioButtonU enabled
};

VoltageState state(const RecordingWindow& w) {
  return {w.checked(Item::SinglePhase), w.checked(Radio::U), w.field(Field::U).visible,
          w.radio(Radio::U).enabled};
}

// Checks the paired controls as well as the four flags: exactly one regime item and one voltage
// button are checked, EditU and its button are shown or hidden together, and the field that is not
// the input is read-only. With uMode true, for example, V must be read-only and U editable.
void expectState(const RecordingWindow& w, VoltageState s) {
  const VoltageState now = state(w);
  EXPECT_EQ(now.single, s.single);
  EXPECT_EQ(!w.checked(Item::ThreePhase), s.single);
  EXPECT_EQ(now.uMode, s.uMode);
  EXPECT_EQ(w.checked(Radio::V), !s.uMode);
  EXPECT_EQ(now.uShown, s.uShown);
  EXPECT_EQ(w.radio(Radio::U).visible, s.uShown);
  EXPECT_EQ(now.uEnabled, s.uEnabled);
  EXPECT_EQ(w.field(Field::V).readOnly, s.uMode);
  EXPECT_EQ(w.field(Field::U).readOnly, !s.uMode);
}

// One window goes through all the steps, so each starts from the state the previous one left.
// Texts are typed again before a step to show whether it empties the fields, and records are
// cleared where only that step's clicks or writes count.
TEST(Regime, StateMachine) {
  // three-phase with V, inside a configuration that takes V
  RecordingWindow w;
  menuItemClicked(w, Item::PQV);
  expectState(w, {false, false, true, true});

  // U typed: both emptied, U the input
  w.type(Field::V, "230");
  w.clickRadio(Radio::U);
  expectState(w, {false, true, true, true});
  EXPECT_TRUE(w.hasInputColours(Field::U));
  EXPECT_TRUE(w.hasOutputColours(Field::V));
  EXPECT_EQ(w.field(Field::V).text, "");

  // single-phase from U: RadioButtonVClick runs inside, U hidden, V the input
  w.type(Field::U, "400");
  w.clearRecords();
  menuItemClicked(w, Item::SinglePhase);
  EXPECT_EQ(w.radioClicks, std::vector<Radio>{Radio::V});
  expectState(w, {true, false, false, false});
  EXPECT_TRUE(w.hasInputColours(Field::V));
  EXPECT_TRUE(w.hasOutputColours(Field::U));
  EXPECT_EQ(w.field(Field::U).text, "");
  // Changing the regime leaves the configuration checked and its voltage group enabled.
  EXPECT_TRUE(w.checked(Item::PQV));
  EXPECT_TRUE(w.enabled(Group::V));

  // single-phase again: early return, the typed text stays
  w.type(Field::V, "230");
  w.clearRecords();
  menuItemClicked(w, Item::SinglePhase);
  EXPECT_TRUE(w.writes.empty());
  EXPECT_EQ(w.field(Field::V).text, "230");

  // back to three-phase: U shown and enabled, V still the mode, both emptied
  menuItemClicked(w, Item::ThreePhase);
  expectState(w, {false, false, true, true});
  EXPECT_TRUE(w.hasInputColours(Field::V));
  EXPECT_TRUE(w.hasOutputColours(Field::U));
  EXPECT_EQ(w.field(Field::V).text, "");

  // three-phase again: early return
  w.type(Field::V, "230");
  w.clearRecords();
  menuItemClicked(w, Item::ThreePhase);
  EXPECT_TRUE(w.writes.empty());
}

// V is already the checked button, so the regime handler has no mode to change and U is hidden
// without any radio click. Compare the step from U in StateMachine, which records one click on V.
TEST(Regime, SinglePhaseFromVModeRunsNoRadioHandler) {
  RecordingWindow w;
  menuItemClicked(w, Item::PQV);
  w.clearRecords();
  menuItemClicked(w, Item::SinglePhase);
  EXPECT_TRUE(w.radioClicks.empty());
  expectState(w, {true, false, false, false});
}

// The U mode chosen under PQV outlasts the change to PQ, which takes no voltage. Going to
// single-phase therefore still has to switch back to V, and this sets the fonts but must not
// colour the backgrounds.
TEST(Regime, OutsideVoltageConfigurationsBackgroundsStayWhite) {
  RecordingWindow w;
  menuItemClicked(w, Item::PQV);
  w.clickRadio(Radio::U);
  menuItemClicked(w, Item::PQ);
  menuItemClicked(w, Item::SinglePhase);
  // RadioButtonVClick gave EditV a blue font; the regime handler left both white
  EXPECT_EQ(w.field(Field::V).foreground, kBlue);
  EXPECT_EQ(w.field(Field::V).background, kWhite);
  EXPECT_EQ(w.field(Field::U).foreground, kRed);
  EXPECT_EQ(w.field(Field::U).background, kWhite);
  EXPECT_FALSE(w.field(Field::V).readOnly);
  // The way back to three-phase must leave the backgrounds white too, as PQ is still the
  // configuration.
  menuItemClicked(w, Item::ThreePhase);
  EXPECT_EQ(w.field(Field::V).background, kWhite);
  EXPECT_EQ(w.field(Field::U).background, kWhite);
}

}  // namespace
}  // namespace ampelora::testing
