// SPDX-License-Identifier: GPL-3.0-or-later
// Values as users write them, and the text typed into the field.
#include "loadlist/value_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ampelora::loadlist {
namespace {

struct Case {
  Field field;
  const char* value;
  char separator;     // the window's
  const char* typed;  // the field's text, or the foreign unit when `foreign`
  bool foreign = false;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
  return os << static_cast<int>(c.field) << " \"" << c.value << "\" with '" << c.separator << "'";
}

class FieldTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(FieldTextTest, GivesTheFieldText) {
  const Case& c = GetParam();
  std::string out = "left over";
  const FieldText t = toFieldText(c.field, c.value, c.separator, out);
  if (c.foreign) {
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.foreignUnit, c.typed);
  } else {
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(out, c.typed);
  }
}

using enum Field;

INSTANTIATE_TEST_SUITE_P(
    Separators, FieldTextTest,
    ::testing::Values(Case{P, "1500", '.', "1500"}, Case{P, "12.5", '.', "12.5"},
                      Case{P, "12,5", '.', "12.5"}, Case{P, "12.5", ',', "12,5"},
                      Case{P, "12,5", ',', "12,5"}, Case{P, "-0,5E3", '.', "-0.5E3"},
                      Case{P, ",", '.', "."},
                      // Both separators: not a number; the window judges the text as typed.
                      Case{P, "1.000,5", ',', "1.000,5"},
                      // Blanks around a number are the reading rule's to accept.
                      Case{P, " 12.5 ", ',', " 12,5 "}));

INSTANTIATE_TEST_SUITE_P(
    Prefixes, FieldTextTest,
    ::testing::Values(Case{U, "0,4kV", '.', "400"}, Case{U, "0,4kV", ',', "400"},
                      Case{P, "15kW", ',', "15000"}, Case{P, "1,50k", '.', "1500"},
                      Case{P, "2MW", '.', "2000000"}, Case{P, "1.25GW", '.', "1250000000"},
                      Case{I, "2,5mA", ',', "0,0025"}, Case{I, "500mA", '.', "0.5"},
                      Case{I, "7uA", '.', "0.000007"}, Case{I, "7\u00b5A", '.', "0.000007"},
                      Case{I, "7\u03bcA", '.', "0.000007"}, Case{P, "-0,4k", '.', "-400"},
                      Case{P, "0.0004k", '.', "0.4"}, Case{P, ",k", '.', "0"},
                      Case{P, "1.5e3k", '.', "1500e3"}, Case{P, "123.456k", ',', "123456"},
                      Case{P, "0.1m", '.', "0.0001"}, Case{P, "15 kW", '.', "15000"},
                      Case{V, "230 V", '.', "230 "}));

INSTANTIATE_TEST_SUITE_P(
    Units, FieldTextTest,
    ::testing::Values(Case{P, "400W", '.', "400"}, Case{Q, "9.3kvar", '.', "9300"},
                      Case{Q, "9,3kVAr", ',', "9300"}, Case{S, "17.6kVA", ',', "17600"},
                      Case{PHI, "36.87deg", ',', "36,87"}, Case{PHI, "36.87\u00b0", '.', "36.87"},
                      Case{I, "25A", '.', "25"}, Case{V, "230V", '.', "230"},
                      Case{U, "400V", '.', "400"}, Case{K, "0,8", '.', "0.8"}));

INSTANTIATE_TEST_SUITE_P(
    ForeignUnits, FieldTextTest,
    ::testing::Values(Case{P, "15kVA", '.', "VA", true}, Case{S, "15kW", '.', "W", true},
                      Case{Q, "5kVA", '.', "VA", true}, Case{S, "5var", '.', "var", true},
                      Case{I, "5VA", '.', "VA", true}, Case{I, "230V", '.', "V", true},
                      Case{U, "3A", '.', "A", true}, Case{K, "0.8W", '.', "W", true},
                      Case{SIN, "0.6deg", '.', "deg", true}, Case{TAN, "1V", '.', "V", true},
                      Case{PHI, "30W", '.', "W", true}));

// Not numbers: typed as they are, for the window's conversion error to quote.
INSTANTIATE_TEST_SUITE_P(NotNumbers, FieldTextTest,
                         ::testing::Values(Case{P, "abc", '.', "abc"}, Case{P, "", '.', ""},
                                           Case{P, "kW", '.', "kW"}, Case{P, "1e", '.', "1e"},
                                           Case{P, "12.5.", '.', "12.5."},
                                           Case{P, "1e5000", '.', "1e5000"}));

// A number followed by what no quantity's unit is: the unit is named, with the nearest
// unit of the quantity as a hint.
struct UnknownCase {
  Field field;
  const char* value;
  const char* message;
};

class UnknownUnits : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownUnits, AreNamedWithAHint) {
  const UnknownCase& c = GetParam();
  std::string out = "left over";
  const FieldText t = toFieldText(c.field, c.value, '.', out);
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(out, "");
  EXPECT_EQ(unitProblem(c.field, t), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownUnits,
    ::testing::Values(UnknownCase{P, "15KW", "unité « KW » inconnue pour P (kW ?)"},
                      UnknownCase{Q, "9kVar", "unité « kVar » inconnue pour Q (kvar ?)"},
                      UnknownCase{V, "230v", "unité « v » inconnue pour V (V ?)"},
                      UnknownCase{P, "1,5 kWh", "unité « kWh » inconnue pour P (kW ?)"},
                      UnknownCase{P, "15x", "unité « x » inconnue pour P (W ?)"},
                      UnknownCase{K, "0.8pu", "unité « pu » inconnue pour k (k est sans unité)"},
                      UnknownCase{S, "3 zorglub", "unité « zorglub » inconnue pour S"}));

// k, sin and tan are plain numbers: a prefix is no scale for them but a unit they lack.
INSTANTIATE_TEST_SUITE_P(
    PrefixesOnPlainNumbers, UnknownUnits,
    ::testing::Values(
        UnknownCase{K, "5e-3m", "unité « m » inconnue pour k (k est sans unité)"},
        UnknownCase{K, "0,8 m", "unité « m » inconnue pour k (k est sans unité)"},
        UnknownCase{K, "0.8\u00b5", "unité « \u00b5 » inconnue pour k (k est sans unité)"},
        UnknownCase{SIN, "0,6k", "unité « k » inconnue pour sin (sin est sans unité)"},
        UnknownCase{SIN, "0.5\u03bc", "unité « \u03bc » inconnue pour sin (sin est sans unité)"},
        UnknownCase{TAN, "1u", "unité « u » inconnue pour tan (tan est sans unité)"},
        UnknownCase{TAN, "2G", "unité « G » inconnue pour tan (tan est sans unité)"},
        UnknownCase{TAN, "1 500M", "unité « M » inconnue pour tan (tan est sans unité)"}));

// The factors of options and of the ku column: a plain number, nothing after it.
TEST(PlainNumber, TakesEitherSeparatorAndDigitGroupsAndRefusesPrefixes) {
  EXPECT_EQ(plainNumber("0,9"), 0.9);
  EXPECT_EQ(plainNumber("0.9"), 0.9);
  EXPECT_EQ(plainNumber("12 500"), 12500);
  for (const char* junk : {"0,9m", "0,9k", "0.9\u00b5", "1M", "0,9 m", "x", "", " "})
    EXPECT_EQ(plainNumber(junk), std::nullopt) << junk;
}

// Digit groups (blank, no-break space, narrow no-break space) go; a header's unit
// scales a plain number, and the cell's own prefix or unit wins over it.
struct GroupCase {
  Field field;
  const char* value;
  int headerPower;
  const char* typed;
};

class DigitGroupsAndHeaderUnits : public ::testing::TestWithParam<GroupCase> {};

TEST_P(DigitGroupsAndHeaderUnits, GiveTheFieldText) {
  const GroupCase& c = GetParam();
  std::string out;
  const FieldText t = toFieldText(c.field, c.value, ',', out, c.headerPower);
  EXPECT_TRUE(t.ok);
  EXPECT_EQ(out, c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DigitGroupsAndHeaderUnits,
    ::testing::Values(
        GroupCase{P, "15 000", 0, "15000"}, GroupCase{P, "15\u00a0000,5", 0, "15000,5"},
        GroupCase{P, "1\u202f500\u202f000", 0, "1500000"}, GroupCase{P, "15 000 kW", 0, "15000000"},
        // A blank not between digits stays, for the window to judge.
        GroupCase{P, "15 ,5", 0, "15 ,5"}, GroupCase{P, " 15", 0, " 15"},
        GroupCase{P, "5,5", 3, "5500"}, GroupCase{P, "15 000", 3, "15000000"},
        GroupCase{P, "500W", 3, "500"}, GroupCase{P, "2M", 3, "2000000"},
        GroupCase{U, "0,4", 3, "400"}, GroupCase{I, "250", -3, "0,25"},
        // Plain decimals at their edges, each way a cell of most rows takes.
        GroupCase{P, ".5", 3, "500"}, GroupCase{P, "5.", 3, "5000"}, GroupCase{P, "007", 3, "7000"},
        GroupCase{P, "0,0004", 3, "0,4"}, GroupCase{P, "84.1188", 3, "84118,8"},
        GroupCase{P, ".5", 0, ",5"}, GroupCase{P, "5.", 0, "5,"}, GroupCase{P, "007", 0, "007"},
        GroupCase{P, "1.5.", 3, "1,5,"}));

}  // namespace
}  // namespace ampelora::loadlist
