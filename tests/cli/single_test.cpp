// SPDX-License-Identifier: GPL-3.0-or-later
// One calculation: the text and JSON reports, and the exit statuses.
#include "cli/single.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "headless/json_writer.h"

namespace ampelora::cli {
namespace {

// Goes from words to report as one step. The parsed options point into args, which lives until the
// return, so no static storage is needed here. A parse error is given the shape of a result,
// status 2 with no output, so tests can treat both kinds of failure alike.
SingleResult run(std::vector<std::string> args, char separator = '.') {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const ParsedArguments p = parseArguments(argv);
  if (!p.error.empty()) return {2, "", p.error};
  return runSingle(p.options, separator);
}

// A 3-4-5 triangle, easy to check by hand: S = 5000, k = 3000/5000 = 0.6, V = 5000/(3 x 10) =
// 166.66667 and U = V x sqrt(3) = 288.67513. Numbers show at most 8 significant digits, with the
// separator passed to run().
TEST(Single, TextShowsTheFieldsWithUnitsAndTheRegime) {
  const SingleResult r = run({"P=3000", "Q=4000", "I=10"}, ',');
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output,
            "P   = 3000 W\n"
            "Q   = 4000 var\n"
            "S   = 5000 VA\n"
            "phi = 53,130102 °\n"
            "k   = 0,6\n"
            "sin = 0,8\n"
            "tan = 1,3333333\n"
            "I   = 10 A\n"
            "V   = 166,66667 V\n"
            "U   = 288,67513 V\n"
            "Régime : triphasé\n");
}

// S and sin settle the power triangle alone: Q = 1000 x 0.6 = 600 and P = 800. Without a current
// or a voltage, the I, V and U lines must be absent, not zero.
TEST(Single, QuantitiesTheCalculationDoesNotInvolveAreLeftOut) {
  const SingleResult r = run({"--mono", "S=1kVA", "sin=0.6"});
  EXPECT_EQ(r.output,
            "P   = 800 W\n"
            "Q   = 600 var\n"
            "S   = 1000 VA\n"
            "phi = 36.869898 °\n"
            "k   = 0.8\n"
            "sin = 0.6\n"
            "tan = 0.75\n"
            "Régime : monophasé\n");
}

TEST(Single, TheBankInTextInMicrofarads) {
  // Q falls from 75000 var to 32868.41 var, hence Qc = 42131.589 var. The star value is three
  // times the delta one, as each star capacitor sees U/sqrt(3).
  const SingleResult r = run({"P=100kW", "k=0,8", "U=400V", "--target-k", "0.95"}, ',');
  EXPECT_NE(r.output.find("Compensation vers k = 0,95 à 50 Hz :\n"
                          "Qc         = 42131,589 var\n"
                          "C étoile   = 838,18134 µF par phase\n"
                          "C triangle = 279,39378 µF par phase\n"),
            std::string::npos)
      << r.output;
  // 0.99 is already better than the target, so the report says so and gives a Qc of 0.
  const SingleResult met = run({"P=100kW", "k=0.99", "--target-k", "0.95"});
  EXPECT_NE(met.output.find("aucune batterie de condensateurs nécessaire.\nQc         = 0 var\n"),
            std::string::npos)
      << met.output;
  // Qc needs only the powers, but a capacitance also needs a voltage; the report has to say what
  // is lacking.
  const SingleResult noVoltage = run({"P=100kW", "k=0.8", "--target-k", "0.95"});
  EXPECT_NE(noVoltage.output.find("la capacité demande la tension"), std::string::npos);
}

// A JSON number of the object, by key; NaN when the key is absent.
double jsonValue(const std::string& json, const std::string& key) {
  // Searching with both quotes and the colon keeps a short key from matching a longer one, such as
  // C in C_star.
  const std::size_t at = json.find("\"" + key + "\":");
  // NaN equals nothing and is greater than nothing, so a missing key fails either kind of check.
  if (at == std::string::npos) return std::nan("");
  // The 3 skips the two quotes and the colon. A null reads as 0 here, so tests for null search the
  // text instead.
  return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

TEST(Single, JsonHoldsTheFullDoublesInSiUnits) {
  const SingleResult r = run({"--json", "P=1kW", "k=0.7", "V=230", "--target-k=0.95"});
  ASSERT_EQ(r.status, 0) << r.error;
  EXPECT_EQ(r.output.front(), '{');
  EXPECT_EQ(r.output.substr(r.output.size() - 2), "}\n");
  EXPECT_NE(r.output.find("\"regime\":\"tri\""), std::string::npos);
  EXPECT_EQ(jsonValue(r.output, "P"), 1000);
  EXPECT_EQ(jsonValue(r.output, "S"), 1000 / 0.7) << "not rounded to 8 digits";
  EXPECT_EQ(jsonValue(r.output, "k"), 0.7);
  EXPECT_EQ(jsonValue(r.output, "V"), 230);
  // The current comes from S as the window wrote it, with 8 digits, as in the window.
  EXPECT_DOUBLE_EQ(jsonValue(r.output, "I"), 1428.5714 / 690);
  // Three-phase output names the star and delta capacitances separately; the plain C key must not
  // appear beside them.
  EXPECT_GT(jsonValue(r.output, "C_star"), 0);
  EXPECT_GT(jsonValue(r.output, "C_delta"), 0);
  EXPECT_EQ(r.output.find("\"C\":"), std::string::npos);

  // A target of 1 cancels all the reactive power, so Qc equals the 1 kvar given.
  const SingleResult mono = run({"--mono", "--json", "P=1kW", "Q=1kvar", "--target-k=1"});
  EXPECT_NE(mono.output.find("\"regime\":\"mono\""), std::string::npos);
  EXPECT_EQ(jsonValue(mono.output, "Qc"), 1000);
  EXPECT_EQ(mono.output.find("\"C\":"), std::string::npos) << "no voltage, no capacitance";
  EXPECT_EQ(mono.output.find("\"I\":"), std::string::npos);
  EXPECT_EQ(mono.output.find("\"V\":"), std::string::npos);
}

TEST(Single, AnInfiniteTangentIsNullInJson) {
  // With Q equal to S, P is 0 and the tangent Q/P is infinite, which JSON has no number for.
  const SingleResult r = run({"--json", "Q=1000", "S=1000"});
  EXPECT_NE(r.output.find("\"tan\":null"), std::string::npos) << r.output;
  EXPECT_EQ(jsonValue(r.output, "P"), 0);
}

TEST(Single, JsonNumbersAreShortestRoundTrip) {
  // The values include both ends of the range, the smallest subnormal and the largest finite
  // double. This loop checks that reading back gives the same double; the lines after it check the
  // form.
  for (double v : {0.1, 1e5, 100000.5, 1.0 / 3, 5e-324, 1.7976931348623157e308, -2.5e-7, 1e21,
                   123456789012345680.0}) {
    const std::string text = jsonNumber(v);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
  // Plain digits are expected although 1e+05 would be one character shorter.
  EXPECT_EQ(jsonNumber(1e5), "100000");
  EXPECT_EQ(jsonNumber(0.1), "0.1");
  EXPECT_EQ(jsonNumber(1e21), "1e+21");
  // Needs a text comparison, since -0.0 == 0.0 would hide a lost sign.
  EXPECT_EQ(jsonNumber(-0.0), "-0");
  EXPECT_EQ(jsonNumber(std::numeric_limits<double>::infinity()), "null");
}

struct StatusCase {
  std::vector<std::string> args;
  int status;
  const char* error;
};

class Statuses : public ::testing::TestWithParam<StatusCase> {};

// Runs with a decimal comma, and without --json in any row, so a failure leaves the output empty.
// With --json a refusal does write an object, as tested further down.
TEST_P(Statuses, RefusalsAndErrorsGiveTheWindowsTexts) {
  const StatusCase& c = GetParam();
  const SingleResult r = run(c.args, ',');
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.error, c.error);
  if (c.status != 0) {
    EXPECT_EQ(r.output, "");
  }
}

// Status 1 goes to values that cannot be read or calculated with, status 2 to a unit that does not
// fit the name: P=abc gives 1, P=15kVA gives 2. The last row shows that a point is still read when
// the separator is a comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, Statuses,
    ::testing::Values(
        StatusCase{{"P=0", "Q=0"}, 1, "P et Q doivent être différents de 0 !"},
        StatusCase{{"P=1", "k=1.5"}, 1, "|k| doit être inférieur à 1 !"},
        StatusCase{
            {"P=abc", "Q=1"},
            1,
            "argument « P=abc » : 'abc' n'est pas une valeur en virgule flottante correcte."},
        StatusCase{{"P=", "Q=1"},
                   1,
                   "argument « P= » : '' n'est pas une valeur en virgule flottante correcte."},
        // The text as typed into the window, in its separator.
        StatusCase{{"P=1.5.5", "Q=1"},
                   1,
                   "argument « P=1.5.5 » : '1,5,5' n'est pas une valeur en virgule flottante "
                   "correcte."},
        StatusCase{{"P=1e500", "Q=1"}, 1, "Débordement en virgule flottante."},
        StatusCase{{"P=15kVA", "Q=1"}, 2, "argument « P=15kVA » : l'unité VA ne convient pas à P"},
        // A prefix on a plain number is a unit it does not have, not a scale.
        StatusCase{{"k=5e-3m", "P=1kW", "U=400"},
                   2,
                   "argument « k=5e-3m » : unité « m » inconnue pour k (k est sans unité)"},
        StatusCase{{"Q=1", "sin=0,6k"},
                   2,
                   "argument « sin=0,6k » : unité « k » inconnue pour sin (sin est sans unité)"},
        StatusCase{{"P=1.5", "Q=2kvar"}, 0, ""}));

}  // namespace
}  // namespace ampelora::cli

namespace ampelora::cli {
namespace {

TEST(Single, TheBankAsBoughtAndTheLoadOnceCorrected) {
  // 100 kW, k 0,8, 400 V to k 0,95: Qc = 42131,589 var; Qn = Qc (440/400)^2 = 50979,223
  // var, bought as 11 steps of 5 kvar at 440 V, 45454,545 var at 400 V: Q = 29545,455 var,
  // k = 0,95901771, S = 104273,36 VA, I = 150,50563 A.
  const SingleResult r = run({"P=100kW", "k=0,8", "U=400V", "--target-k", "0,95", "--step", "5kvar",
                              "--rated-voltage", "440V"},
                             ',');
  ASSERT_EQ(r.status, 0) << r.error;
  // The searched text starts at the last line of the calculated bank, which fixes the place of the
  // purchase lines right after it.
  EXPECT_NE(r.output.find("C triangle = 279,39378 µF par phase\n"
                          "Qn         = 50979,223 var sous 440 V\n"
                          "Qc gradins = 55000 var (gradins de 5000 var)\n"
                          "k après    = 0,95901771\n"
                          "S après    = 104273,36 VA\n"
                          "I après    = 150,50563 A\n"),
            std::string::npos)
      << r.output;
}

TEST(Single, WithJsonARefusalOrAnErrorIsAnObjectToo) {
  // A refusal sends the entries back as strings, as they were typed, not as numbers.
  SingleResult r = run({"--json", "P=0", "Q=0"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output,
            "{\"status\":\"refused\",\"message\":\"P et Q doivent être différents de 0 !\","
            "\"regime\":\"tri\",\"P\":\"0\",\"Q\":\"0\"}\n");
  // The square of 1e-200 is below the smallest double and becomes 0, so the capacitance overflows.
  // The exit status is 1 as for a refusal, but the object says error.
  r = run({"--json", "P=1", "Q=1", "V=1e-200", "--mono", "--target-k", "0.95"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.output.starts_with(
      "{\"status\":\"error\",\"message\":\"Débordement en virgule flottante.\""))
      << r.output;
  // A usage error has only its message to give, so the object holds neither regime nor entries.
  EXPECT_EQ(jsonUsageError("l'option --mono ne prend pas de valeur"),
            "{\"status\":\"usage\",\"message\":\"l'option --mono ne prend pas de valeur\"}\n");
}

TEST(Single, NoBankCapacitanceIsNanWhenNoBankIsNeeded) {
  // Q = -1 needs no bank, so Qc is 0, and the squared voltage underflows to 0 as well. A plain
  // division would be 0/0, hence NaN; the report must show 0 and succeed.
  const SingleResult r = run({"P=1", "Q=-1", "V=1e-200", "--mono", "--target-k", "0.95"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("C          = 0 µF\n"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace ampelora::cli
