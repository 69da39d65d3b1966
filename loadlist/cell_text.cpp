// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_text.h"

#include "printable.h"

namespace ampelora::loadlist {

namespace {

// Normalises cell text by matching UTF-8 bytes directly, with no locale. trimmed only narrows the
// view it receives, so its result lives no longer than the caller's text, while folded and quoted
// build new strings.
constexpr std::string_view kNoBreakSpace = "\u00a0";

bool blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view trimmed(std::string_view s) {
  // A blank is one byte, a no-break space two.
  while (!s.empty() && (blank(s.front()) || s.starts_with(kNoBreakSpace)))
    s.remove_prefix(blank(s.front()) ? 1 : kNoBreakSpace.size());
  while (!s.empty() && (blank(s.back()) || s.ends_with(kNoBreakSpace)))
    s.remove_suffix(blank(s.back()) ? 1 : kNoBreakSpace.size());
  return s;
}

std::string folded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < s.size()) {
      const auto d = static_cast<unsigned char>(s[++i]);
      out += static_cast<char>(c);
      // É is C3 89 and becomes C3 A9, é. 0x97 is the sign ×, which has no lower case, and ß (0x9F)
      // lies past the range.
      out += static_cast<char>(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
    } else if (s.substr(i).starts_with("\u03a6")) {  // Φ
      out += "\u03c6";
      // Skips the second byte of Φ; the loop's own step skips the first.
      ++i;
    } else if (s.substr(i).starts_with("\u00a0")) {
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string quoted(std::string_view name) { return "« " + printable(name, 40) + " »"; }

}  // namespace ampelora::loadlist
