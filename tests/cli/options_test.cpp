// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: which sets of names make a configuration, options and usage errors.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ampelora::cli {
namespace {

// Hands the words to parseArguments() as they come, with no program name in front. They are kept
// in a static vector because the result outlives this function while its views need the
// characters. Each call replaces that vector, so the text and path views of an earlier result are
// stale once parse() runs again: check one result before asking for the next.
ParsedArguments parse(std::vector<std::string> args) {
  static std::vector<std::string> storage;  // the views in Options point into it
  storage = std::move(args);
  std::vector<char*> argv;
  // The pointers are taken only after the vector is in place. A short string may keep its
  // characters inside the object itself, so moving or resizing after this would leave them
  // dangling.
  for (std::string& a : storage) argv.push_back(a.data());
  return parseArguments(argv);
}

// One row: the words typed and the selection they must give. Rows with a negative configuration
// leave the two forms at their defaults, and nothing reads them.
struct SetCase {
  std::vector<std::string> args;
  int configuration;  // -1: a usage error
  // PHI and V are also what the selection must hold when no factor or voltage is named, as with
  // P=1 Q=2.
  Radio factor = Radio::PHI;
  Radio voltage = Radio::V;
};

class NameSets : public ::testing::TestWithParam<SetCase> {};

// A row is either refused, with any message, or taken as a single calculation whose configuration
// and both forms match. The exact wording of errors is left to ArgumentErrors below.
TEST_P(NameSets, SelectTheirConfigurationOrAreAUsageError) {
  const SetCase& c = GetParam();
  const ParsedArguments p = parse(c.args);
  if (c.configuration < 0) {
    EXPECT_FALSE(p.error.empty());
    return;
  }
  // Stops the row here on a refusal, so that the failure shows the message rather than mismatches
  // in a selection never made.
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.mode, Options::Mode::Single);
  EXPECT_EQ(p.options.selection.configuration, c.configuration);
  EXPECT_EQ(p.options.selection.factorForm, c.factor);
  EXPECT_EQ(p.options.selection.voltageForm, c.voltage);
}

// The order of names does not count: P Q and Q P both give 0. Which factor or voltage was named is
// held apart from the number, so k gives 2 with COS and U gives 12 with U. Two factors (k and phi)
// or two voltages (V and U) are refused, as is a lower-case p. U is refused under --mono, yet
// taken when --tri follows it.
INSTANTIATE_TEST_SUITE_P(
    Sets, NameSets,
    ::testing::Values(
        SetCase{{"P=1", "Q=2"}, 0}, SetCase{{"Q=2", "P=1"}, 0}, SetCase{{"S=1", "P=1"}, 1},
        SetCase{{"P=1", "k=0.8"}, 2, Radio::COS}, SetCase{{"Q=1", "S=2"}, 3},
        SetCase{{"Q=1", "sin=0.5"}, 4, Radio::SIN}, SetCase{{"S=1", "tan=1"}, 5, Radio::TAN},
        SetCase{{"P=1", "Q=1", "I=1"}, 6}, SetCase{{"P=1", "phi=30", "I=1"}, 8},
        SetCase{{"P=1", "Q=1", "U=400"}, 12, Radio::PHI, Radio::U},
        SetCase{{"Q=1", "k=1", "V=230"}, 16, Radio::COS}, SetCase{{"I=1", "V=1", "P=1"}, 18},
        SetCase{{"--mono", "I=1", "V=1", "tan=1"}, 20, Radio::TAN},
        // Not one of the 21.
        SetCase{{"P=1"}, -1}, SetCase{{"P=1", "Q=1", "S=1"}, -1},
        SetCase{{"P=1", "k=1", "phi=3"}, -1}, SetCase{{"P=1", "Q=1", "V=1", "U=1"}, -1},
        SetCase{{"I=1", "V=1"}, -1}, SetCase{{"P=1", "Q=1", "I=1", "V=1"}, -1},
        // Names, duplicates, the regime.
        SetCase{{"p=1", "Q=1"}, -1}, SetCase{{"P=1", "P=2"}, -1}, SetCase{{"P=1", "Q"}, -1},
        SetCase{{"--mono", "P=1", "Q=1", "U=400"}, -1},
        SetCase{{"--mono", "--tri", "P=1", "Q=1", "U=400"}, 12, Radio::PHI, Radio::U}));

TEST(Options, TheUsageErrorListsTheAcceptedSets) {
  const ParsedArguments p = parse({"P=1", "Q=1", "S=1"});
  // The line breaks on both sides make P Q a whole line of the list; a longer set that merely
  // starts with P Q would not match.
  EXPECT_NE(p.error.find("\n  P Q\n"), std::string::npos) << p.error;
  // Left open after k, so the rest of that line may change without failing the test.
  EXPECT_NE(p.error.find("\n  I V k"), std::string::npos) << p.error;
}

TEST(Options, ReadsTheCorrectionAndTheBatch) {
  // Covers both spellings, the value as the next word and after an equals sign, and a lone dash
  // taken as the path rather than as an unknown option.
  ParsedArguments p = parse({"--target-k", "0,95", "--f=60", "--csv", "-"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.mode, Options::Mode::Batch);
  EXPECT_EQ(p.options.csvPath, "-");
  // Must stop the test when the correction is absent, since the next lines dereference it.
  ASSERT_TRUE(p.options.correction);
  // Compared exactly: 0,95 has to become the same double as the literal 0.95, not a near one.
  EXPECT_EQ(p.options.correction->k, 0.95);
  EXPECT_EQ(p.options.correction->frequency, 60);

  // 1 is the inclusive upper bound of the target, while 1.01 is refused among the UsageErrors
  // rows.
  p = parse({"--target-k=1", "P=1", "Q=1"});
  ASSERT_EQ(p.error, "");
  // No --f was given, so this is the default frequency.
  EXPECT_EQ(p.options.correction->frequency, 50);
  // Only the NAME=VALUE words are counted; the option is not among them.
  EXPECT_EQ(p.options.values.size(), 2u);
  // The value is still the text after the equals sign, not yet a number.
  EXPECT_EQ(p.options.values[0].text, "1");
}

class UsageErrors : public ::testing::TestWithParam<std::vector<std::string>> {};

// Asks only for some message, so rewording an error does not break these rows.
TEST_P(UsageErrors, AreReported) { EXPECT_NE(parse(GetParam()).error, ""); }

// Most rows carry the valid pair P=1 Q=1, so that the refusal can only come from the option beside
// it. A target must lie in 0 < K <= 1, which puts 0 and 1.01 just outside; --f without a target,
// values beside --csv, and an empty command line are refused too.
INSTANTIATE_TEST_SUITE_P(
    Options, UsageErrors,
    ::testing::Values(std::vector<std::string>{},
                      std::vector<std::string>{"--target-k", "0", "P=1", "Q=1"},
                      std::vector<std::string>{"--target-k", "1.01", "P=1", "Q=1"},
                      std::vector<std::string>{"--target-k", "x", "P=1", "Q=1"},
                      std::vector<std::string>{"--target-k"},
                      std::vector<std::string>{"--target-k", "0.9", "--f", "0", "P=1", "Q=1"},
                      std::vector<std::string>{"--f", "60", "P=1", "Q=1"},
                      std::vector<std::string>{"--csv", "a.csv", "P=1"},
                      std::vector<std::string>{"--frobnicate", "P=1", "Q=1"},
                      std::vector<std::string>{"-x"}));

// Each line holds something that is an error by itself, P=1 alone or a word without an equals
// sign, once before the option and once after it. Neither may hide the request.
TEST(Options, HelpAndVersionWinOverEverythingElse) {
  EXPECT_EQ(parse({"P=1", "--help"}).options.mode, Options::Mode::Help);
  EXPECT_EQ(parse({"--version", "nonsense"}).options.mode, Options::Mode::Version);
}

}  // namespace
}  // namespace ampelora::cli

namespace ampelora::cli {
namespace {

TEST(Options, ReadTheBankAsBoughtTheTotalAndAnyFrequency) {
  // Decimal commas and prefixes are resolved while parsing: 2,5kvar is stored as 2500 and 0,44kV
  // as 440. --frequency fills the same field as --f.
  ParsedArguments p = parse({"--target-k", "0,95", "--frequency", "16,7", "--step", "2,5kvar",
                             "--rated-voltage=0,44kV", "--total", "--ks", "0,8", "--csv", "-"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.correction->frequency, 16.7);
  EXPECT_EQ(p.options.purchase.step, 2500);
  EXPECT_EQ(p.options.purchase.ratedVoltage, 440);
  EXPECT_TRUE(p.options.total);
  EXPECT_EQ(p.options.ks, 0.8);
  // A blank between digits groups them and a bare number is in the base unit, so 12 500 is 12500
  // var.
  p = parse({"--target-k", "0.9", "--f", "400", "--step", "12 500", "P=1", "Q=1"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.correction->frequency, 400);
  EXPECT_EQ(p.options.purchase.step, 12500);
}

// The words typed and the complete message they must produce.
struct NamedError {
  std::vector<std::string> args;
  std::string error;
};

class ArgumentErrors : public ::testing::TestWithParam<NamedError> {};

// Compares the whole message, so any change of wording, spacing or quoting in the parser must be
// made in these rows as well.
TEST_P(ArgumentErrors, NameTheArgument) {
  EXPECT_EQ(parse(GetParam().args).error, GetParam().error);
}

// Flags refuse any attached value, even =0. A message names the option as it was typed,
// --frequency here and --f further down. A reason follows the colon when the unit is wrong (5kW),
// but not when the text reads well and the value is out of range (0).
INSTANTIATE_TEST_SUITE_P(
    Options, ArgumentErrors,
    ::testing::Values(
        NamedError{{"--mono=0", "P=1", "Q=1"}, "l'option --mono ne prend pas de valeur"},
        NamedError{{"--tri=no", "P=1", "Q=1"}, "l'option --tri ne prend pas de valeur"},
        NamedError{{"--json=x", "P=1", "Q=1"}, "l'option --json ne prend pas de valeur"},
        NamedError{{"--total=1", "--csv", "-"}, "l'option --total ne prend pas de valeur"},
        NamedError{{"--help=1"}, "l'option --help ne prend pas de valeur"},
        NamedError{{"--target-k", "0.9", "--step", "5kW", "P=1", "Q=1"},
                   "--step attend une puissance réactive positive (5kvar), pas « 5kW » : l'unité "
                   "W ne convient pas à Q"},
        NamedError{{"--target-k", "0.9", "--step", "0", "P=1", "Q=1"},
                   "--step attend une puissance réactive positive (5kvar), pas « 0 »"},
        NamedError{{"--step", "5kvar", "P=1", "Q=1"}, "--step ne sert qu'avec --target-k"},
        NamedError{{"--rated-voltage", "440", "P=1", "Q=1"},
                   "--rated-voltage ne sert qu'avec --target-k"},
        NamedError{{"--target-k", "0.9", "--frequency", "-50", "P=1", "Q=1"},
                   "--frequency attend une fréquence en Hz supérieure à 0, pas « -50 »"},
        NamedError{{"--ks", "0.8", "--csv", "-"}, "--ks ne sert qu'avec --total"},
        NamedError{{"--total", "--ks", "1.5", "--csv", "-"},
                   "--ks attend un facteur de simultanéité 0 < K <= 1, pas « 1.5 »"},
        NamedError{{"--total", "P=1", "Q=1"}, "--total ne sert qu'avec --csv"},
        // Factors are plain numbers: a prefix is junk there.
        NamedError{{"--total", "--ks", "0,9m", "--csv", "-"},
                   "--ks attend un facteur de simultanéité 0 < K <= 1, pas « 0,9m »"},
        NamedError{{"--target-k", "0,9m", "P=1", "Q=1"},
                   "--target-k attend un facteur de puissance 0 < K <= 1, pas « 0,9m »"}));

// An argument quoted in a usage error goes to a terminal: its control characters (C0,
// DEL, C1 as UTF-8 or as a lone byte) escaped, the rest whole.
INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, ArgumentErrors,
    ::testing::Values(
        NamedError{{"X\x1b]0;t\a=1"},
                   "argument « X\\x1B]0;t\\x07=1 » : X\\x1B]0;t\\x07 n'est pas une grandeur (P Q S "
                   "phi k sin tan I V U)"},
        NamedError{{"\x1b[2J"}, "argument « \\x1B[2J » : NOM=VALEUR attendu"},
        NamedError{{"P=1", "P=\x7f"}, "argument « P=\\x7F » : P donné deux fois"},
        NamedError{{"--\x1b[2J"}, "option inconnue : --\\x1B[2J"},
        NamedError{{"-\xc2\x9b"
                    "31m"},
                   "option inconnue : -\\x9B31m"},
        NamedError{{"--units", "e\x9bng", "P=1", "Q=1"},
                   "--units attend eng ou si, pas « e\\x9Bng »"},
        NamedError{{"--total", "--ks",
                    "\x1b"
                    "1",
                    "--csv", "-"},
                   "--ks attend un facteur de simultanéité 0 < K <= 1, pas « \\x1B1 »"},
        NamedError{{"--target-k=0.9\a", "P=1", "Q=1"},
                   "--target-k attend un facteur de puissance 0 < K <= 1, pas « 0.9\\x07 »"},
        NamedError{{"--target-k", "0.9", "--step", "5\xc2\x85kvar", "P=1", "Q=1"},
                   "--step attend une puissance réactive positive (5kvar), pas « 5\\x85kvar » : "
                   "unité « \\x85kvar » inconnue pour Q (kvar ?)"},
        NamedError{{"--target-k", "0.9", "--rated-voltage", "\x1b[31m", "P=1", "Q=1"},
                   "--rated-voltage attend une tension positive (440V), pas « \\x1B[31m »"},
        NamedError{{"--target-k", "0.9", "--f",
                    "5\x1b"
                    "0",
                    "P=1", "Q=1"},
                   "--f attend une fréquence en Hz supérieure à 0, pas « 5\\x1B0 »"},
        // Quoted whole, however long, as before.
        NamedError{{std::string(100, 'x')},
                   "argument « " + std::string(100, 'x') + " » : NOM=VALEUR attendu"}));

}  // namespace
}  // namespace ampelora::cli
