// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "calculator/dispatch.h"
#include "config/handlers.h"
#include "support/recording_window.h"

namespace ampelora::testing {
namespace {

using Texts = std::map<Field, std::string>;

// Runs the solvers that take two of P, Q and S by choosing a configuration, typing texts and
// calling calculate, then compares the resulting boxes, field writes and field texts. Table rows
// go through one parameterized test, where every field first gets a distinct earlier text so that
// an untouched field can be recognised. Two plain tests cover what the table does not compare: the
// order of the writes and the numbers left in the Store. Each run builds its own window and Store,
// so nothing carries over from one case to the next.
struct Case {
  const char* name;
  Item configuration;
  // Typed on top of kEarlier, so only the inputs of the solver need listing; any other field still
  // holds its earlier text when calculate starts.
  Texts typed;
  // A partial list: a field left out is not compared, apart from I, V and U, which run checks
  // itself. For P = 3 and Q = 4 the row expects S = 5, k = 3/5 = 0,6, sin = 4/5 = 0,8 and tan =
  // 4/3 = 1,3333333.
  Texts shown;           // fields and the texts they must show afterwards
  // Empty means that the calculation must succeed without a box. With a text here, run also
  // requires that no field was written.
  const char* box = "";  // the one box expected, if any
  // Compared only when box is set. Rows keep Message for refusals such as S not being positive,
  // and give Error for number texts that cannot be read and for floating-point failures.
  Box::Kind boxKind = Box::Message;
};

// Fields that the solvers of these configurations may write; the others must keep
// their text.
const Texts kEarlier = {{Field::P, "11"},  {Field::Q, "12"},    {Field::S, "13"},
                        {Field::K, "0,1"}, {Field::SIN, "0,2"}, {Field::TAN, "0,3"},
                        {Field::PHI, "4"}, {Field::I, "5"},     {Field::V, "6"},
                        {Field::U, "7"}};

// Plays one row from menu click to result. A refused calculation is checked twice, by the empty
// write record and by the texts still shown: "pq both zero" expects S to keep its earlier 13.
void run(const Case& c) {
  SCOPED_TRACE(c.name);
  RecordingWindow w;
  Store s;
  menuItemClicked(w, c.configuration);
  // The earlier texts go in before the row's own, because the later typing wins; in the reverse
  // order they would overwrite the inputs under test.
  for (const auto& [f, t] : kEarlier) w.type(f, t);
  for (const auto& [f, t] : c.typed) w.type(f, t);
  // Drops what the menu click and the typing recorded, so the checks below see only what calculate
  // did.
  w.clearRecords();

  calculate(w, s);

  if (*c.box) {
    // Fatal on purpose: with no box recorded, the index on the next line would read past the end
    // of the list.
    ASSERT_EQ(w.boxes().size(), 1u);
    EXPECT_EQ(w.boxes()[0], (Box{c.boxKind, c.box}));
    EXPECT_TRUE(w.writes.empty()) << "a refused or failed calculation wrote a field";
  } else {
    // The streamed text is evaluated only when the expectation fails, that is when a box exists,
    // so taking element 0 does not touch an empty list.
    EXPECT_TRUE(w.boxes().empty()) << w.boxes()[0].text;
  }
  // Done for successes and failures alike. The index of the field is added to the message because
  // the texts alone do not tell which field was wrong.
  for (const auto& [f, t] : c.shown) EXPECT_EQ(w.field(f).text, t) << RecordingWindow::idx(f);
  // None of the three configurations works with current or voltage, so these fields must still
  // show 5, 6 and 7 after every row, whether it succeeds or not.
  for (Field f : {Field::I, Field::V, Field::U}) EXPECT_EQ(w.field(f).text, kEarlier.at(f));
}

// GoogleTest finds this overload through the namespace of Case and prints the name of the row
// instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Needs no set-up of its own, as run creates the window and the Store; it exists to carry the Case
// parameter.
class PowerPairs : public ::testing::TestWithParam<Case> {};
TEST_P(PowerPairs, Calculates) { run(GetParam()); }

// clang-format off
const Case kCases[] = {
    // P, Q -> S, k, sin, tan, angle
    {"pq", Item::PQ, {{Field::P, "3"}, {Field::Q, "4"}},
     {{Field::P, "3"}, {Field::Q, "4"}, {Field::S, "5"}, {Field::K, "0,6"}, {Field::SIN, "0,8"},
      {Field::TAN, "1,3333333"}, {Field::PHI, "53,130102"}}},
    {"pq left half-plane", Item::PQ, {{Field::P, "-3"}, {Field::Q, "4"}},
     {{Field::K, "-0,6"}, {Field::TAN, "-1,3333333"}, {Field::PHI, "126,8699"}}},
    {"pq third quadrant", Item::PQ, {{Field::P, "-3"}, {Field::Q, "-4"}},
     {{Field::SIN, "-0,8"}, {Field::TAN, "1,3333333"}, {Field::PHI, "233,1301"}}},
    {"pq P zero", Item::PQ, {{Field::P, "0"}, {Field::Q, "5"}},
     {{Field::S, "5"}, {Field::K, "0"}, {Field::SIN, "1"}, {Field::TAN, "+Inf"},
      {Field::PHI, "90"}}},
    {"pq P zero, Q negative", Item::PQ, {{Field::P, "0"}, {Field::Q, "-5"}},
     {{Field::SIN, "-1"}, {Field::TAN, "-Inf"}, {Field::PHI, "-90"}}},
    {"pq negative zero tangent", Item::PQ, {{Field::P, "-5"}, {Field::Q, "0"}},
     {{Field::K, "-1"}, {Field::SIN, "0"}, {Field::TAN, "0"}, {Field::PHI, "180"}}},
    {"pq both zero", Item::PQ, {{Field::P, "0"}, {Field::Q, "-0"}}, {{Field::S, "13"}},
     "P et Q doivent être différents de 0 !"},
    {"pq sum overflows", Item::PQ, {{Field::P, "1E200"}, {Field::Q, "1"}}, {},
     "Débordement en virgule flottante.", Box::Error},
    {"pq tangent overflows", Item::PQ, {{Field::P, "1E-300"}, {Field::Q, "1E10"}}, {},
     "Débordement en virgule flottante.", Box::Error},
    {"pq S rounds to zero", Item::PQ, {{Field::P, "1E-200"}, {Field::Q, "1E-200"}}, {},
     "Division par zéro en virgule flottante.", Box::Error},
    {"pq S rounds to zero, P zero", Item::PQ, {{Field::P, "0"}, {Field::Q, "1E-200"}}, {},
     "Opération en virgule flottante incorrecte.", Box::Error},
    {"pq P read first", Item::PQ, {{Field::P, "a"}, {Field::Q, "b"}}, {},
     "'a' n'est pas une valeur en virgule flottante correcte.", Box::Error},
    {"pq largest tangent", Item::PQ,
     {{Field::P, "3,7291703656001034E-155"}, {Field::Q, "6,703903964971298E153"}},
     {{Field::TAN, "1,7976931E308"}, {Field::SIN, "1"}}},

    // P, S -> Q, k, sin, angle, tan
    {"ps", Item::PS, {{Field::P, "6"}, {Field::S, "10"}},
     {{Field::Q, "8"}, {Field::K, "0,6"}, {Field::SIN, "0,8"}, {Field::PHI, "53,130102"},
      {Field::TAN, "1,3333333"}, {Field::S, "10"}}},
    {"ps P equals S", Item::PS, {{Field::P, "10"}, {Field::S, "10"}},
     {{Field::Q, "0"}, {Field::K, "1"}, {Field::SIN, "0"}, {Field::PHI, "0"}, {Field::TAN, "0"}}},
    {"ps P zero", Item::PS, {{Field::P, "0"}, {Field::S, "10"}},
     {{Field::Q, "10"}, {Field::K, "0"}, {Field::PHI, "90"}, {Field::TAN, "+Inf"}}},
    {"ps P minus S", Item::PS, {{Field::P, "-10"}, {Field::S, "10"}},
     {{Field::Q, "0"}, {Field::K, "-1"}, {Field::PHI, "180"}, {Field::TAN, "0"}}},
    {"ps S zero", Item::PS, {{Field::P, "1"}, {Field::S, "0"}}, {}, "S doit être positive !"},
    {"ps S negative before |P|", Item::PS, {{Field::P, "11"}, {Field::S, "-1"}}, {},
     "S doit être positive !"},
    {"ps P above S", Item::PS, {{Field::P, "11"}, {Field::S, "10"}}, {},
     "S doit être supérieure à |P| !"},
    {"ps difference overflows", Item::PS, {{Field::P, "1"}, {Field::S, "1E200"}}, {},
     "Débordement en virgule flottante.", Box::Error},
    {"ps tangent overflows", Item::PS, {{Field::P, "1E-310"}, {Field::S, "1"}}, {},
     "Débordement en virgule flottante.", Box::Error},
    // A sum or difference of squares in the subnormal range loses digits if its root is
    // taken from the double: Q came out above S (or S below |Q|), the arc sine of a
    // quotient beyond 1 failed with an invalid operation, and for P = 0 the sine came
    // out just below 1 and the angle 89,99935 (found by the calculation fuzzer).
    {"ps subnormal square", Item::PS, {{Field::P, "0"}, {Field::S, "3E-158"}},
     {{Field::Q, "3E-158"}, {Field::K, "0"}, {Field::SIN, "1"}, {Field::PHI, "90"},
      {Field::TAN, "+Inf"}}},
    {"ps subnormal square, P tiny", Item::PS,
     {{Field::P, "2,2250739E-308"}, {Field::S, "2,9599858E-158"}},
     {{Field::Q, "2,9599858E-158"}, {Field::SIN, "1"}, {Field::PHI, "90"}}},
    {"pq subnormal square, P zero", Item::PQ, {{Field::P, "0"}, {Field::Q, "3E-158"}},
     {{Field::S, "3E-158"}, {Field::K, "0"}, {Field::SIN, "1"}, {Field::TAN, "+Inf"},
      {Field::PHI, "90"}}},
    {"pq subnormal square, P tiny", Item::PQ,
     {{Field::P, "2E-263"}, {Field::Q, "-6,77341383E-159"}},
     {{Field::S, "6,7734138E-159"}, {Field::SIN, "-1"}, {Field::PHI, "-90"}}},

    // Q, S -> P, k, sin, angle, tan
    {"qs", Item::QS, {{Field::Q, "-8"}, {Field::S, "10"}},
     {{Field::P, "6"}, {Field::K, "0,6"}, {Field::SIN, "-0,8"}, {Field::PHI, "-53,130102"},
      {Field::TAN, "-1,3333333"}, {Field::Q, "-8"}}},
    {"qs Q equals S", Item::QS, {{Field::Q, "10"}, {Field::S, "10"}},
     {{Field::P, "0"}, {Field::K, "0"}, {Field::PHI, "90"}, {Field::TAN, "+Inf"}}},
    {"qs Q minus S", Item::QS, {{Field::Q, "-10"}, {Field::S, "10"}},
     {{Field::P, "0"}, {Field::PHI, "-90"}, {Field::TAN, "-Inf"}}},
    {"qs Q above S", Item::QS, {{Field::Q, "11"}, {Field::S, "10"}}, {},
     "S doit être supérieure à |Q| !"},
    {"qs S zero", Item::QS, {{Field::Q, "1"}, {Field::S, "0"}}, {}, "S doit être positive !"},
    {"qs Q read first", Item::QS, {{Field::Q, ""}, {Field::S, "z"}}, {},
     "'' n'est pas une valeur en virgule flottante correcte.", Box::Error},
};
// clang-format on

// The case's description as its test name: letters and digits kept, the rest underscores.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  // GoogleTest accepts only letters, digits and underscores here and needs each name to be unique.
  // "pq P zero, Q negative" becomes pq_P_zero__Q_negative, so two descriptions that differ only in
  // punctuation would clash.
  std::string name = info.param.name;
  // Edits the copy in place through the reference. The cast matters because isalnum is undefined
  // for negative values, which a plain char can hold for non-ASCII text.
  for (char& ch : name)
    if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
  return name;
}

// Registers one test per row, for example Cases/PowerPairs.Calculates/pq, so a single row can be
// picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, PowerPairs, ::testing::ValuesIn(kCases), caseName);

// The table compares final texts only and would accept any order of writes. Here the sequence
// itself is fixed, and it differs between solvers: from P and Q the tangent comes before the
// angle, from S and one other power it comes after.
TEST(PowerPairs, WriteOrder) {
  struct Order {
    Item configuration;
    Texts typed;
    std::vector<Field> fields;
  };
  const Order orders[] = {
      {Item::PQ,
       {{Field::P, "3"}, {Field::Q, "4"}},
       {Field::S, Field::K, Field::SIN, Field::TAN, Field::PHI}},
      {Item::PS,
       {{Field::P, "6"}, {Field::S, "10"}},
       {Field::Q, Field::K, Field::SIN, Field::PHI, Field::TAN}},
      {Item::QS,
       {{Field::Q, "8"}, {Field::S, "10"}},
       {Field::P, Field::K, Field::SIN, Field::PHI, Field::TAN}},
  };
  for (const Order& o : orders) {
    RecordingWindow w;
    Store s;
    menuItemClicked(w, o.configuration);
    for (const auto& [f, t] : o.typed) w.type(f, t);
    w.clearRecords();
    calculate(w, s);
    // Reduces the record to the fields, leaving the texts aside. Comparing whole sequences also
    // catches a missing, repeated or additional write.
    std::vector<Field> written;
    for (const auto& write : w.writes) written.push_back(write.first);
    EXPECT_EQ(written, o.fields);
  }
}

// Clicks no menu item, so it relies on the configuration a new window starts in being the one that
// takes P and Q.
TEST(PowerPairs, StoresInputsAndResults) {
  RecordingWindow w;
  Store s;
  // A marker that the calculation would not produce. If it survives, the tangent was never stored,
  // although the table expects the TAN field to show +Inf for the same inputs.
  s.TanPhi = 42;
  w.type(Field::P, "0");
  w.type(Field::Q, "5");
  calculate(w, s);
  // Exact comparison is fine for these values: with P = 0 and Q = 5, S is 5 and the sine is 5/5 =
  // 1, all whole numbers.
  EXPECT_EQ(s.P, 0);
  EXPECT_EQ(s.Q, 5);
  EXPECT_EQ(s.S, 5);
  EXPECT_EQ(s.SinPhi, 1);
  EXPECT_EQ(s.TanPhi, 42);  // not computed when P = 0
  // Tolerates a few units in the last place, unlike the exact checks above, since an angle in
  // degrees may carry rounding.
  EXPECT_DOUBLE_EQ(s.Phi, 90);
}

}  // namespace
}  // namespace ampelora::testing
