// SPDX-License-Identifier: GPL-3.0-or-later
// The options' values read from texts typed in the page: trimmed as the page's fields
// are, and read or refused exactly as the command line reads or refuses its arguments.
#include "loadlist/option_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"

namespace ampelora::loadlist {
namespace {

TEST(OptionValues, TrimmedAsJavaScriptTrimsAField) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  for (const Case& c : {
           Case{"0,95", "0,95"},
           Case{"  0,95\t", "0,95"},
           Case{"\r\n5kvar\n", "5kvar"},
           Case{"\u00a0440\u00a0", "440"},  // no-break spaces
           Case{"\u202f50\u3000", "50"},    // narrow no-break, ideographic space
           Case{"\ufeff0.9\u2028", "0.9"},  // byte order mark, line separator
           Case{"15 000", "15 000"},        // blanks inside stay: digit groups
           Case{"\u00e9 ", "\u00e9"},       // a letter's last byte is not a blank
           Case{"x\u0085", "x\u0085"},      // NEL is no white space to trim()
           Case{" \u00a0 ", ""},
           Case{"", ""},
       }) {
    EXPECT_EQ(trimmedOption(c.text), c.trimmed) << c.text;
  }
}

// What the command line says of `--option TEXT`, or "" when it takes it.
std::string commandLine(const std::string& option, const std::string& text) {
  std::vector<std::string> words = {"--target-k", "0,9", "--total", "--csv", "l.csv"};
  if (option == "--target-k") words.erase(words.begin(), words.begin() + 2);
  words.insert(words.end(), {option, text});
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return cli::parseArguments(argv).error;
}

TEST(OptionValues, TheSameWordsAsTheCommandLine) {
  struct Case {
    const char* option;
    const char* text;
    double value;  // when read
  };
  for (const Case& c : {
           Case{"--target-k", "0,95", 0.95},
           Case{"--target-k", "1", 1},
           Case{"--target-k", "0", 0},
           Case{"--target-k", "1,01", 0},
           Case{"--target-k", "0,9m", 0},
           Case{"--target-k", "abc\x1b", 0},
           Case{"--ks", "0.8", 0.8},
           Case{"--ks", "1.5", 0},
           Case{"--f", "60", 60},
           Case{"--f", "-50", 0},
           Case{"--f", "inf", 0},
           Case{"--f", "0", 0},
           Case{"--step", "5kvar", 5000},
           Case{"--step", "5000", 5000},
           Case{"--step", "5kW", 0},
           Case{"--step", "0", 0},
           Case{"--step", "5KVAR", 0},
           Case{"--rated-voltage", "440", 440},
           Case{"--rated-voltage", "0,44kV", 440},
           Case{"--rated-voltage", "440W", 0},
           Case{"--rated-voltage", "-1", 0},
       }) {
    const std::string option = c.option;
    const OptionValue read = option == "--target-k" ? targetFactor(c.text)
                             : option == "--ks"     ? simultaneityFactor(c.text)
                             : option == "--f"      ? frequency("--f", c.text)
                             : option == "--step"   ? step(c.text)
                                                    : ratedVoltage(c.text);
    const std::string expected = commandLine(option, c.text);
    SCOPED_TRACE(option + " " + c.text);
    EXPECT_EQ(read.error, expected);
    EXPECT_EQ(read.value.has_value(), expected.empty());
    if (read.value) {
      EXPECT_DOUBLE_EQ(*read.value, c.value);
    }
  }
  for (const char* text : {"eng", "si", "SI", "kW", ""}) {
    EXPECT_EQ(units(text).error, commandLine("--units", text)) << text;
  }
  EXPECT_TRUE(units("eng").engineering);
  EXPECT_FALSE(units("si").engineering);
}

}  // namespace
}  // namespace ampelora::loadlist
