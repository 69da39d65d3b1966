// SPDX-License-Identifier: GPL-3.0-or-later
// Reading scenario files: one statement a line, words separated by blanks, texts in
// double quotes with the escapes \" \\ \t \n. Plain C++, so that it can be tested
// without the toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ampelora::scenarios {

enum class Verb : std::uint8_t {
  kLocale,          // locale NAME
  kClick,           // click NAME
  kType,            // type NAME TEXT
  kExpectText,      // expect NAME TEXT
  kExpectProperty,  // expect NAME PROPERTY VALUE
  kExpectMessage,   // expect message TEXT
  kExpectError,     // expect error TEXT
};

enum class Property : std::uint8_t {
  kReadOnly,
  kEnabled,
  kChecked,
  kVisible,
  kColours,
  kBackground,
  kForeground,
  kCaption,
};

enum class ColourSet : std::uint8_t { kInput, kOutput };

struct Statement {
  Verb verb = Verb::kClick;
  std::string name;  // the control, or the locale
  std::string text;  // the TEXT of type, expect NAME TEXT, message, error and caption
  Property property = Property::kReadOnly;
  bool flag = false;  // readonly, enabled, checked, visible: yes or no
  ColourSet colours = ColourSet::kInput;
  std::uint32_t rgb = 0;  // background, foreground: 0xRRGGBB

  friend bool operator==(const Statement&, const Statement&) = default;
};

// One line that is not blank or a comment: its statement, or why it cannot be read.
struct Line {
  int number = 0;  // from 1
  std::optional<Statement> statement;
  std::string error;  // set exactly when statement is empty
};

// Reads one line (without its line break). Blank and comment lines give nothing.
std::optional<Line> parseLine(std::string_view text, int number);

// Reads a whole file: the lines that hold a statement or are malformed, in order. A
// leading byte order mark and carriage returns before line feeds are ignored.
std::vector<Line> parseScenario(std::string_view content);

// The property's word in a scenario ("readonly", "colours", ...).
std::string_view propertyName(Property p);

// A text as it would be written in a scenario, quotes and escapes included, so that
// blanks, tabs and line feeds stay visible in messages.
std::string quotedText(std::string_view text);

}  // namespace ampelora::scenarios
