// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenario_parser.h"

#include <array>
#include <utility>

namespace ampelora::scenarios {
namespace {

// Turns scenario text into statements. parseScenario cuts the content into numbered lines,
// parseLine skips the blank and comment ones, tokenize splits the others into words and quoted
// texts, and readStatement checks their shape and fills a Statement, leaving property values to
// readValue. Errors travel as strings in which empty means success, so a failing path has to set a
// message. quotedText goes the other way, from a text to its written form.
struct Token {
  bool quoted = false;
  std::string value;  // a quoted token holds its text with the escapes resolved
};

// A carriage return is not a blank: it would join the last word or break the rule on what follows
// a closing quote, which is why parseScenario strips it first.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Splits a line into words and quoted texts. On failure, returns the reason in error.
std::vector<Token> tokenize(std::string_view line, std::string& error) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size()) return tokens;
    Token token;
    // A quote opens a text only at the start of a token; ab"c is a plain word with a quote in it.
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          const char next = line[i];
          // The null character stands for "not an escape". The pair \d then stays two characters,
          // the d being read on the next pass, while C:\temp between quotes gets a tab.
          const char resolved = next == '"'    ? '"'
                                : next == '\\' ? '\\'
                                : next == 't'  ? '\t'
                                : next == 'n'  ? '\n'
                                               : '\0';
          if (resolved != '\0') {
            token.value += resolved;
            ++i;
            continue;
          }
        }
        token.value += c;  // any other character, a lone backslash included
      }
      if (!closed) {
        error = "malformed line: unterminated text (a closing \" is missing)";
        return {};
      }
      // Without this, "a"b would pass as a text followed by a separate word.
      if (i < line.size() && !isBlank(line[i])) {
        error = "malformed line: a blank must follow the closing \" of a text";
        return {};
      }
    } else {
      while (i < line.size() && !isBlank(line[i])) token.value += line[i++];
    }
    tokens.push_back(std::move(token));
  }
}

// Read in both directions, by findProperty and propertyName. A new property also needs its word in
// the unknown property message of readStatement, and a case in readValue unless it is yes or no.
constexpr std::array<std::pair<std::string_view, Property>, 8> kProperties{{
    {"readonly", Property::kReadOnly},
    {"enabled", Property::kEnabled},
    {"checked", Property::kChecked},
    {"visible", Property::kVisible},
    {"colours", Property::kColours},
    {"background", Property::kBackground},
    {"foreground", Property::kForeground},
    {"caption", Property::kCaption},
}};

std::optional<Property> findProperty(std::string_view word) {
  for (const auto& [name, property] : kProperties) {
    if (name == word) return property;
  }
  return std::nullopt;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Six digits fill 24 bits, so the sum cannot overflow. #0010FF gives 16 * 256 + 255 = 4351.
std::optional<std::uint32_t> parseRgb(std::string_view word) {
  if (word.size() != 7 || word[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (char c : word.substr(1)) {
    const int digit = hexDigit(c);
    if (digit < 0) return std::nullopt;
    rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
  }
  return rgb;
}

// Fills the property's value from its word or text; returns an error message or "".
std::string readValue(Statement& s, const Token& value) {
  const std::string_view property = propertyName(s.property);
  // The caption is the one property that takes a text, so it is handled before quoted values are
  // refused.
  if (s.property == Property::kCaption) {
    if (!value.quoted) return "malformed line: the caption must be a double-quoted text";
    s.text = value.value;
    return "";
  }
  if (value.quoted) {
    return "malformed line: the value of " + std::string(property) + " is a word, not a text";
  }
  switch (s.property) {
    case Property::kColours:
      if (value.value == "input" || value.value == "output") {
        s.colours = value.value == "input" ? ColourSet::kInput : ColourSet::kOutput;
        return "";
      }
      return "malformed line: colours is input or output, not " + value.value;
    case Property::kBackground:
    case Property::kForeground:
      if (const auto rgb = parseRgb(value.value)) {
        s.rgb = *rgb;
        return "";
      }
      return "malformed line: " + std::string(property) + " takes a colour #RRGGBB, not " +
             value.value;
    default:
      if (value.value == "yes" || value.value == "no") {
        s.flag = value.value == "yes";
        return "";
      }
      return "malformed line: " + std::string(property) + " is yes or no, not " + value.value;
  }
}

// Builds the statement from the tokens; returns an error message or "".
std::string readStatement(const std::vector<Token>& t, Statement& s) {
  // There is at least one token: parseLine has already returned for lines holding only blanks.
  const std::string& verb = t[0].value;
  if (t[0].quoted) return "malformed line: a statement starts with a word, not a text";
  // Checked once for all verbs, and before the verb itself is known to be valid.
  if (t.size() > 1 && t[1].quoted) {
    return "malformed line: " + verb + " takes a name, not a text, after it";
  }
  if (verb == "locale" || verb == "click") {
    if (t.size() != 2) return "malformed line: " + verb + " takes exactly one name";
    s.verb = verb == "locale" ? Verb::kLocale : Verb::kClick;
    s.name = t[1].value;
    return "";
  }
  if (verb == "type") {
    if (t.size() != 3 || !t[2].quoted) {
      return "malformed line: type takes a field name and a double-quoted text";
    }
    s.verb = Verb::kType;
    s.name = t[1].value;
    s.text = t[2].value;
    return "";
  }
  if (verb != "expect") return "malformed line: unknown statement " + verb;
  if (t.size() < 3) return "malformed line: expect takes a name and what to check";
  s.name = t[1].value;
  // These two names are reserved after expect, so a control called message or error cannot be
  // checked by name.
  if (s.name == "message" || s.name == "error") {
    if (t.size() != 3 || !t[2].quoted) {
      return "malformed line: expect " + s.name + " takes one double-quoted text";
    }
    s.verb = s.name == "message" ? Verb::kExpectMessage : Verb::kExpectError;
    s.text = t[2].value;
    // The text belongs to no control, and a leftover name would count when statements are
    // compared.
    s.name.clear();
    return "";
  }
  if (t[2].quoted) {
    if (t.size() != 3) return "malformed line: nothing may follow the expected text";
    s.verb = Verb::kExpectText;
    s.text = t[2].value;
    return "";
  }
  const auto property = findProperty(t[2].value);
  if (!property) {
    // With three tokens the likely slip is missing quotes, as in expect P 1500; with more, as in
    // expect P colour red, the third word is reported as an unknown property.
    if (t.size() == 3) {
      return "malformed line: the expected text must be double-quoted, found " + t[2].value;
    }
    return "unknown property " + t[2].value +
           " (readonly, enabled, checked, visible, colours, background, foreground or caption)";
  }
  if (t.size() != 4) {
    return "malformed line: " + t[2].value + " takes exactly one value";
  }
  s.verb = Verb::kExpectProperty;
  // Set before the call, since readValue chooses the form of the value by it.
  s.property = *property;
  return readValue(s, t[3]);
}

}  // namespace

std::optional<Line> parseLine(std::string_view text, int number) {
  std::size_t first = 0;
  while (first < text.size() && isBlank(text[first])) ++first;
  // A # starts a comment only as the first character after the blanks; later in a line it is an
  // ordinary token, so click a # b is refused for having four.
  if (first == text.size() || text[first] == '#') return std::nullopt;

  Line line;
  line.number = number;
  const std::vector<Token> tokens = tokenize(text, line.error);
  if (!line.error.empty()) return line;
  Statement s;
  line.error = readStatement(tokens, s);
  // A failed read may leave s half filled, so it is stored only without an error; that keeps
  // statement and error exclusive.
  if (line.error.empty()) line.statement = std::move(s);
  return line;
}

std::vector<Line> parseScenario(std::string_view content) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would stick to the first word and make its verb unknown, or hide the #
  // of a comment.
  if (content.starts_with(kByteOrderMark)) content.remove_prefix(kByteOrderMark.size());
  std::vector<Line> lines;
  int number = 0;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view text = content.substr(0, end);
    // The last line may lack a line feed. npos + 1 would wrap to 0, remove nothing and loop
    // forever.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // Skipped lines count too, so that the numbers match those of the file.
    ++number;
    if (text.ends_with('\r')) text.remove_suffix(1);
    if (auto line = parseLine(text, number)) lines.push_back(std::move(*line));
  }
  return lines;
}

std::string_view propertyName(Property p) {
  for (const auto& [name, property] : kProperties) {
    if (property == p) return name;
  }
  return "?";
}

// Escapes exactly what tokenize resolves, so a text without line breaks other than \n reads back
// unchanged. The backslash must be doubled, or a backslash followed by t would come back as a tab.
std::string quotedText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

}  // namespace ampelora::scenarios
