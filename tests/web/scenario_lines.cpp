// SPDX-License-Identifier: GPL-3.0-or-later
// scenario-lines < FILE: the statements of a scenario file as the desktop runner reads
// them, one JSON object a line, for the page's runner (scenarios.mjs), so that both
// runners read the format with the same parser and give the same messages:
//   {"line":3,"error":"malformed line: ..."}
//   {"line":4,"verb":"click","name":"PQ1"}
//   {"line":5,"verb":"expect-property","name":"EditP","property":"colours","value":"input"}
// verb: locale, click, type, expect-text, expect-property, expect-message, expect-error;
// text for type, expect-text, the boxes and caption; value for the other properties
// ("yes" or "no", "input" or "output", "#RRGGBB").
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "headless/json_writer.h"
#include "scenarios/scenario_parser.h"

namespace {

using namespace ampelora::scenarios;

std::string_view verbName(Verb verb) {
  switch (verb) {
    case Verb::kLocale:
      return "locale";
    case Verb::kClick:
      return "click";
    case Verb::kType:
      return "type";
    case Verb::kExpectText:
      return "expect-text";
    case Verb::kExpectProperty:
      return "expect-property";
    case Verb::kExpectMessage:
      return "expect-message";
    case Verb::kExpectError:
      return "expect-error";
  }
  return "?";
}

std::string value(const Statement& s) {
  switch (s.property) {
    case Property::kColours:
      return s.colours == ColourSet::kInput ? "input" : "output";
    case Property::kBackground:
    case Property::kForeground: {
      char rgb[8];
      std::snprintf(rgb, sizeof rgb, "#%06X", static_cast<unsigned>(s.rgb));
      return rgb;
    }
    default:
      return s.flag ? "yes" : "no";
  }
}

}  // namespace

int main() {
  const std::string content(std::istreambuf_iterator<char>(std::cin), {});
  for (const Line& line : parseScenario(content)) {
    ampelora::JsonWriter out;
    out.beginObject().member("line", line.number);
    if (!line.statement) {
      out.member("error", line.error);
    } else {
      const Statement& s = *line.statement;
      out.member("verb", verbName(s.verb));
      if (!s.name.empty()) out.member("name", s.name);
      if (s.verb == Verb::kExpectProperty) {
        out.member("property", propertyName(s.property));
        if (s.property != Property::kCaption) out.member("value", value(s));
      }
      const bool hasText = s.verb == Verb::kType || s.verb == Verb::kExpectText ||
                           s.verb == Verb::kExpectMessage || s.verb == Verb::kExpectError ||
                           (s.verb == Verb::kExpectProperty && s.property == Property::kCaption);
      if (hasText) out.member("text", s.text);
    }
    std::cout << out.endObject().text() << "\n";
  }
  return std::cout.good() ? 0 : 1;
}
