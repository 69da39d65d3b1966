// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <string>

#include "config/handlers.h"
#include "support/recording_window.h"
#include "window/control_table.h"

namespace ampelora::testing {
namespace {

// Each menu position with its caption and the letters of the typed quantities.
struct Row {
  Item item;
  const char* caption;
  // One letter per typed quantity. 'k' stands for whichever factor field the mode selects and 'V'
  // for field V or U, so a row need not name the actual field.
  const char* known;
};

// Captions are compared character by character, so their uneven blanks are part of the expectation
// and must not be tidied.
constexpr Row kRows[] = {
    {Item::PQ, "(P , Q)  ->  (S , k)", "PQ"},       {Item::PS, "(P , S)  ->  (Q , k)", "PS"},
    {Item::Pk, "(P, k)  ->  (Q , S)", "Pk"},        {Item::QS, "(Q , S)  ->  (P , k)", "QS"},
    {Item::Qk, "(Q , k)  ->  (P , S)", "Qk"},       {Item::Sk, "(S , k)  ->  (P , Q)", "Sk"},
    {Item::PQI, "(P, Q , I)  -> (S, k, V)", "PQI"}, {Item::PSI, "(P, S, I) -> (Q, k, V)", "PSI"},
    {Item::PkI, "(P, k, I) -> (Q, S, V)", "PkI"},   {Item::QSI, "(Q, S, I) -> (P, k, V)", "QSI"},
    {Item::QkI, "(Q, k, I) -> (P, S, V)", "QkI"},   {Item::SkI, "(S, k ,I) -> (P, Q, V)", "SkI"},
    {Item::PQV, "(P, Q, V) -> (S, k, I)", "PQV"},   {Item::PSV, "(P, S, V) -> (Q, k, I)", "PSV"},
    {Item::PkV, "(P, k, V) -> (Q, S, I)", "PkV"},   {Item::QSV, "(Q, S, V) -> (P, k , I)", "QSV"},
    {Item::QkV, "(Q, k, V) -> (P, S , I)", "QkV"},  {Item::SkV, "(S, k, V) -> (P, Q, I)", "SkV"},
    {Item::IVP, "(I, V, P) -> (Q, S, k)", "IVP"},   {Item::IVQ, "(I, V, Q) -> (P, S, k)", "IVQ"},
    {Item::IVk, "(I, V, k) -> (P, Q, S)", "IVk"},
};

// The search is case-sensitive: the factor is a lowercase 'k'.
bool knows(const Row& row, char quantity) {
  return std::string(row.known).find(quantity) != std::string::npos;
}

// Runs every row from a window whose fields all hold text and whose modes are the
// given ones, and checks the whole window afterwards.
void checkRows(Radio factorMode, Radio voltageMode) {
  // Only one of the four factor fields can be an input at a time. TAN is the fallback, so a new
  // factor mode would need its own branch here.
  const Field factorField = factorMode == Radio::PHI   ? Field::PHI
                            : factorMode == Radio::COS ? Field::K
                            : factorMode == Radio::SIN ? Field::SIN
                                                       : Field::TAN;
  const Field voltageField = voltageMode == Radio::V ? Field::V : Field::U;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.caption);
    RecordingWindow w;
    w.clickRadio(factorMode);
    w.clickRadio(voltageMode);
    // Filling every field first gives the later empty-text check something to detect, known
    // quantities included.
    for (Field f : kAllFields) w.type(f, "1");
    w.setChecked(Item::Sk, true);  // a stray earlier mark is cleared too
    // Copied after the modes are set and before the click, so the comparison below isolates what
    // the click does to the read-only flags.
    const auto readOnlyBefore = w.fields();
    // Drops what the setup recorded, so the radio clicks checked at the end can come only from the
    // menu click.
    w.clearRecords();

    menuItemClicked(w, row.item);

    EXPECT_EQ(controls::caption(row.item), std::string(row.caption));
    // Exactly one configuration may be marked. The cast relies on the configuration items being
    // numbered from 0 without gaps.
    for (int p = 0; p < kConfigurationCount; ++p)
      EXPECT_EQ(w.checked(static_cast<Item>(p)), p == static_cast<int>(row.item)) << "item " << p;
    EXPECT_TRUE(w.checked(Item::ThreePhase));

    EXPECT_EQ(w.enabled(Group::P), knows(row, 'P'));
    EXPECT_EQ(w.enabled(Group::Q), knows(row, 'Q'));
    EXPECT_EQ(w.enabled(Group::S), knows(row, 'S'));
    // The PHI group follows 'k' in all factor modes, not just the angle mode.
    EXPECT_EQ(w.enabled(Group::PHI), knows(row, 'k'));
    EXPECT_EQ(w.enabled(Group::I), knows(row, 'I'));
    EXPECT_EQ(w.enabled(Group::V), knows(row, 'V'));
    EXPECT_EQ(w.field(Field::I).enabled, knows(row, 'I'));

    for (Field f : kAllFields) {
      // For example, PkV with SIN and U expects input colours on P, SIN and U, and output colours
      // on every other field, V included.
      const bool input = (f == Field::P && knows(row, 'P')) || (f == Field::Q && knows(row, 'Q')) ||
                         (f == Field::S && knows(row, 'S')) || (f == Field::I && knows(row, 'I')) ||
                         (f == factorField && knows(row, 'k')) ||
                         (f == voltageField && knows(row, 'V'));
      EXPECT_EQ(w.hasInputColours(f), input) << "field " << RecordingWindow::idx(f);
      EXPECT_EQ(w.hasOutputColours(f), !input) << "field " << RecordingWindow::idx(f);
      EXPECT_EQ(w.field(f).text, "") << "field " << RecordingWindow::idx(f);
      EXPECT_EQ(w.field(f).readOnly, readOnlyBefore[RecordingWindow::idx(f)].readOnly);
    }
    EXPECT_TRUE(w.checked(factorMode));
    EXPECT_TRUE(w.checked(voltageMode));
    EXPECT_TRUE(w.radioClicks.empty());
    EXPECT_TRUE(w.boxes().empty());
  }
}

TEST(Configuration, EveryRowInAngleAndVMode) { checkRows(Radio::PHI, Radio::V); }
TEST(Configuration, EveryRowInTangentAndUMode) { checkRows(Radio::TAN, Radio::U); }
// With the two tests above, each factor mode runs once and each voltage mode twice, not all eight
// pairings.
TEST(Configuration, EveryRowInCosineAndSineModes) {
  checkRows(Radio::COS, Radio::V);
  checkRows(Radio::SIN, Radio::U);
}

TEST(Configuration, EmptiesTheFieldsInOrder) {
  RecordingWindow w;
  menuItemClicked(w, Item::PQ);
  std::vector<Field> order;
  for (const auto& write : w.writes) order.push_back(write.first);
  // Comparing whole vectors also catches a missing, extra or repeated write. P and Q are emptied
  // although PQ takes them as inputs.
  EXPECT_EQ(order, (std::vector<Field>{Field::P, Field::Q, Field::S, Field::K, Field::SIN,
                                       Field::TAN, Field::PHI, Field::I, Field::V, Field::U}));
}

TEST(Configuration, LeavesRegimeAndModesAlone) {
  RecordingWindow w;
  // The regime is changed first, so a configuration click that reset it would bring the ThreePhase
  // mark or the U controls back.
  menuItemClicked(w, Item::SinglePhase);
  menuItemClicked(w, Item::IVk);
  EXPECT_TRUE(w.checked(Item::SinglePhase));
  EXPECT_FALSE(w.checked(Item::ThreePhase));
  EXPECT_FALSE(w.field(Field::U).visible);
  EXPECT_FALSE(w.radio(Radio::U).visible);
  // IVk takes a voltage, and with no radio button clicked here it is typed in V.
  EXPECT_TRUE(w.hasInputColours(Field::V));
}

}  // namespace
}  // namespace ampelora::testing
