// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculator/dispatch.h"

#include <gtest/gtest.h>

#include "calculator/failure.h"
#include "calculator/solvers.h"
#include "config/handlers.h"
#include "support/recording_window.h"

namespace ampelora::testing {
namespace {

// The stale Q = 100 tells the solvers apart. P = 6 and S = 10 give Q = 8, while solving from P and
// Q would have replaced S with about 100,18.
TEST(Dispatch, RunsOnlyTheCheckedRow) {
  RecordingWindow w;
  Store s;
  menuItemClicked(w, Item::PS);
  w.type(Field::P, "6");
  w.type(Field::Q, "100");
  w.type(Field::S, "10");
  calculate(w, s);
  EXPECT_TRUE(w.boxes().empty());
  EXPECT_EQ(w.field(Field::Q).text, "8");  // SolvePS wrote Q; SolvePQ did not run
  EXPECT_EQ(w.field(Field::S).text, "10");
}

TEST(Dispatch, NothingIsClearedBeforeOrAfter) {
  RecordingWindow w;
  Store s;
  w.type(Field::I, "stale");
  w.type(Field::P, "3");
  w.type(Field::Q, "4");
  calculate(w, s);
  EXPECT_EQ(w.field(Field::I).text, "stale");
}

// P and Q are both empty, yet one box is expected: the first failed reading ends the calculation
// before any field is written.
TEST(Dispatch, EmptyFieldAtStartShowsOnlyTheConversionError) {
  RecordingWindow w;
  Store s;
  calculate(w, s);
  ASSERT_EQ(w.boxes().size(), 1u);
  EXPECT_EQ(w.boxes()[0],
            (Box{Box::Error, "'' n'est pas une valeur en virgule flottante correcte."}));
  EXPECT_TRUE(w.writes.empty());
}

// The code of the last character decides: c (99) and 2 (50) lie above the point (46), the
// exclamation mark (33) does not. An empty text stays empty.
TEST(ErrorBox, FullStopOnlyAfterACharacterAboveThePoint) {
  EXPECT_EQ(errorBoxText("abc"), "abc.");
  EXPECT_EQ(errorBoxText("abc!"), "abc!");
  EXPECT_EQ(errorBoxText("abc."), "abc.");
  EXPECT_EQ(errorBoxText("12"), "12.");
  EXPECT_EQ(errorBoxText(""), "");
}

TEST(ErrorBox, QuotesTheTextLiterally) {
  RecordingWindow w;
  Store s;
  w.type(Field::P, "<b>1</b>");
  calculate(w, s);
  ASSERT_EQ(w.boxes().size(), 1u);
  EXPECT_EQ(w.boxes()[0].text, "'<b>1</b>' n'est pas une valeur en virgule flottante correcte.");
}

// The whole text, even past a NUL character: the message is not cut at the first one
// (found by the calculation fuzzer).
TEST(ErrorBox, QuotesATextWithANulCharacter) {
  RecordingWindow w;
  Store s;
  // The explicit length keeps all three characters; built from the literal alone, the string would
  // end at the NUL.
  const std::string text("1\0x", 3);
  w.type(Field::P, text);
  calculate(w, s);
  ASSERT_EQ(w.boxes().size(), 1u);
  EXPECT_EQ(w.boxes()[0].text,
            "'" + text + "' n'est pas une valeur en virgule flottante correcte.");
}

TEST(ErrorBox, FollowsTheSeparatorOfTheMoment) {
  RecordingWindow w;
  Store s;
  w.type(Field::P, "1");
  w.type(Field::Q, "0.25");
  w.setDecimalSeparator('.');
  calculate(w, s);
  EXPECT_EQ(w.field(Field::TAN).text, "0.25");
  // Q still holds 0.25, readable a moment ago and refused now that the comma is the separator.
  w.setDecimalSeparator(',');
  calculate(w, s);
  ASSERT_EQ(w.boxes().size(), 1u);
  EXPECT_EQ(w.boxes()[0].text, "'0.25' n'est pas une valeur en virgule flottante correcte.");
}

}  // namespace
}  // namespace ampelora::testing
