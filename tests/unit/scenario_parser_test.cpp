// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenarios/scenario_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace ampelora::scenarios {
namespace {

// Checks the scenario language from both sides: lines that must parse into an exact Statement, and
// malformed lines that must give an error with their number and no statement. Whole files are then
// parsed to check numbering and skipping, and quotedText is checked by reading its output back
// through the parser. The tests of valid lines share parsed, which unwraps the result of parseLine
// and reports a failure itself, returning a default Statement so that the remaining cases still
// run.
Statement parsed(std::string_view text) {
  const auto line = parseLine(text, 1);
  // The outer optional has to be tested first, because the statement and the error both live
  // inside the line.
  if (!line) {
    // ADD_FAILURE does not return from the function, so it can be used where a value must be
    // returned; the fatal assertions compile only in functions returning void.
    ADD_FAILURE() << "no statement in: " << text;
    return {};
  }
  if (!line->statement) {
    ADD_FAILURE() << "malformed: " << text << ": " << line->error;
    return {};
  }
  return *line->statement;
}

// Statements are compared whole, so a member that a line does not mention must keep its default
// value. A parser that set a stray flag or text would fail here.
TEST(ScenarioParser, ReadsEveryKindOfStatement) {
  const auto make = [](Verb verb, std::string name, std::string text = "") {
    Statement s;
    s.verb = verb;
    s.name = std::move(name);
    s.text = std::move(text);
    return s;
  };
  // Leaves flag at its default, which is what the "readonly no" and "visible no" rows expect; the
  // "yes" rows set it explicitly.
  const auto property = [&](std::string name, Property p) {
    Statement s = make(Verb::kExpectProperty, std::move(name));
    s.property = p;
    return s;
  };
  Statement readOnlyNo = property("EditK", Property::kReadOnly);
  Statement enabledYes = property("GroupBoxP", Property::kEnabled);
  enabledYes.flag = true;
  Statement checkedYes = property("PQ1", Property::kChecked);
  checkedYes.flag = true;
  Statement visibleNo = property("EditU", Property::kVisible);
  Statement output = property("EditS", Property::kColours);
  output.colours = ColourSet::kOutput;
  Statement background = property("EditS", Property::kBackground);
  background.rgb = 0xFFFFFF;
  Statement foreground = property("EditV", Property::kForeground);
  // The digits are read left to right as red, green and blue, in either letter case: #00aB0f gives
  // 0x00ab0f. The white background alone could not reveal swapped channels.
  foreground.rgb = 0x00ab0f;
  Statement caption = property("Form1", Property::kCaption);
  // The run of four blanks must survive, as blanks separate words only outside the quotes.
  caption.text = "Ampelora    1.0.3";

  const struct {
    std::string_view line;
    Statement expected;
  } cases[] = {
      {"locale en_US", make(Verb::kLocale, "en_US")},
      {"click PQ1", make(Verb::kClick, "PQ1")},
      {"  click \t ButtonOK  ", make(Verb::kClick, "ButtonOK")},
      {"type EditP \"1 000\"", make(Verb::kType, "EditP", "1 000")},
      {"type EditP \"\"", make(Verb::kType, "EditP", "")},
      {"expect EditQ \"750\"", make(Verb::kExpectText, "EditQ", "750")},
      {"expect message \"|k| doit être < 1 !\"",
       make(Verb::kExpectMessage, "", "|k| doit être < 1 !")},
      {"expect error \"'x' n'est pas.\"", make(Verb::kExpectError, "", "'x' n'est pas.")},
      {"expect EditK readonly no", readOnlyNo},
      {"expect GroupBoxP enabled yes", enabledYes},
      {"expect PQ1 checked yes", checkedYes},
      {"expect EditU visible no", visibleNo},
      {"expect EditS colours output", output},
      {"expect EditS background #FFFFFF", background},
      {"expect EditV foreground #00aB0f", foreground},
      {"expect Form1 caption \"Ampelora    1.0.3\"", caption},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parsed(c.line), c.expected);
  }
}

// Inputs are raw strings, showing the backslashes as a scenario file holds them, while the
// expected texts are ordinary literals. Two backslashes and a t must give one backslash and a t,
// not a tab, so each escape has to be consumed as a pair from the left.
TEST(ScenarioParser, ResolvesTheFourEscapesAndKeepsEverythingElse) {
  const struct {
    std::string_view line;
    std::string text;
  } cases[] = {
      {R"(type EditQ "\t12")", "\t12"},
      {R"(type EditQ "a\nb")", "a\nb"},
      {R"(type EditQ "say \"hi\"")", "say \"hi\""},
      {R"(type EditQ "back\\slash")", "back\\slash"},
      {R"(type EditQ "\\t")", "\\t"},
      {R"(type EditQ "\x\y")", "\\x\\y"},  // a backslash before anything else stands for itself
      {R"(type EditQ "  # not a comment  ")", "  # not a comment  "},
      {R"(type EditQ "«é°»")", "«é°»"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(parsed(c.line).text, c.text);
  }
}

TEST(ScenarioParser, ReportsMalformedLines) {
  // Only a fragment of each message is fixed, leaving the rest of its wording free. In the second
  // row the backslash escapes the last quote, so the text is 12" and still lacks its closing
  // quote.
  const struct {
    std::string_view line;
    std::string_view error;  // a part of the message
  } cases[] = {
      {"type EditP \"12", "unterminated text"},
      {"type EditP \"12\\\"", "unterminated text"},
      {"type EditP \"12\"x", "a blank must follow"},
      {"type EditP 12", "type takes a field name and a double-quoted text"},
      {"type EditP", "type takes a field name"},
      {"type EditP \"1\" \"2\"", "type takes a field name"},
      {"click", "click takes exactly one name"},
      {"click PQ1 PS1", "click takes exactly one name"},
      {"click \"PQ1\"", "takes a name, not a text"},
      {"locale", "locale takes exactly one name"},
      {"press ButtonOK", "unknown statement press"},
      {"\"click\" PQ1", "starts with a word"},
      {"expect EditP", "expect takes a name and what to check"},
      {"expect EditP 5", "must be double-quoted, found 5"},
      {"expect EditP \"5\" # five", "nothing may follow the expected text"},
      {"expect EditP colour input", "unknown property colour"},
      {"expect EditP readonly", "readonly takes exactly one value"},
      {"expect EditP readonly true", "readonly is yes or no, not true"},
      {"expect EditP readonly \"yes\"", "is a word, not a text"},
      {"expect EditP colours blue", "colours is input or output, not blue"},
      {"expect EditP background #FFFF0", "takes a colour #RRGGBB, not #FFFF0"},
      {"expect EditP foreground FFFF00", "takes a colour #RRGGBB"},
      {"expect EditP background #GGFF00", "takes a colour #RRGGBB"},
      {"expect Form1 caption Ampelora", "caption must be a double-quoted text"},
      {"expect message", "expect takes a name"},
      {"expect message ok", "expect message takes one double-quoted text"},
      {"expect error \"a\" \"b\"", "expect error takes one double-quoted text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The 7 is arbitrary; it must come back unchanged in the result, even though the line is
    // malformed.
    const auto line = parseLine(c.line, 7);
    // Fatal, since the checks below dereference the optional.
    ASSERT_TRUE(line.has_value());
    EXPECT_FALSE(line->statement.has_value());
    EXPECT_EQ(line->number, 7);
    EXPECT_NE(line->error.find(c.error), std::string::npos) << line->error;
  }
}

TEST(ScenarioParser, NumbersTheLinesOfAFileAndSkipsBlanksAndComments) {
  // Mixes line endings and starts with a UTF-8 byte order mark. Unless the mark is removed, the
  // first line does not begin with # and would not be recognised as a comment.
  const std::string content =
      "\xEF\xBB\xBF# heading\r\n"
      "click PQ1\r\n"
      "\n"
      "   \t\n"
      "   # indented comment\n"
      "type EditP \"1\"\n"
      "bogus\n"
      "expect EditP \"1\"";  // no final line feed
  const std::vector<Line> lines = parseScenario(content);
  // Eight lines go in and four come out: 2, 6, 7 and 8. Numbers count the lines of the file, not
  // the entries kept, so a reported error points to the right place.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].number, 2);
  EXPECT_EQ(lines[0].statement->name, "PQ1");  // no carriage return left on the name
  EXPECT_EQ(lines[1].number, 6);
  EXPECT_EQ(lines[2].number, 7);
  EXPECT_FALSE(lines[2].statement.has_value());
  EXPECT_EQ(lines[3].number, 8);
  EXPECT_EQ(lines[3].statement->text, "1");
}

// Whatever quotedText writes, the parser must read back unchanged. The ending backslash is the
// delicate case: written singly, it would escape the closing quote.
TEST(ScenarioParser, QuotedTextReadsBackAsTheSameText) {
  for (std::string text : {"", "plain", "\t12", "a\nb", "\"q\"", "back\\slash\\", "\\t"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parsed("type EditP " + quotedText(text)).text, text);
  }
  // Reading back does not show which spelling was written, so this fixes it: a tab is written as a
  // backslash and a t.
  EXPECT_EQ(quotedText("\t12"), R"("\t12")");
}

}  // namespace
}  // namespace ampelora::scenarios
