// SPDX-License-Identifier: GPL-3.0-or-later
#include "cell_text.h"

#include "printable.h"

namespace ampelora::loadlist {

std::string_view trimmed(std::string_view s) {
  for (;;) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
      s.remove_prefix(1);
    else if (s.starts_with("\u00a0"))
      s.remove_prefix(2);
    else
      break;
  }
  for (;;) {
    if (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
      s.remove_suffix(1);
    else if (s.ends_with("\u00a0"))
      s.remove_suffix(2);
    else
      break;
  }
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
      out += static_cast<char>(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
    } else if (s.substr(i).starts_with("\u03a6")) {  // Φ
      out += "\u03c6";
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
