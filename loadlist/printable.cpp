// SPDX-License-Identifier: GPL-3.0-or-later
#include "printable.h"

#include "text_encoding.h"

namespace ampelora::loadlist {

std::string printable(std::string_view text, std::size_t max) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto escape = [](std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  std::string out;
  std::size_t i = 0;
  std::size_t following = 0;  // continuation bytes left of a valid character
  for (; i < text.size() && out.size() < max; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      escape(out, c);
    } else if (c < 0x80 || following > 0) {
      following -= following > 0;
      out += static_cast<char>(c);
    } else if (const int length = utf8Length(text.substr(i)); length > 1) {
      // A C1 control (U+0080 to U+009F, C2 80 to C2 9F) is one to a terminal, which may
      // take U+009B for an escape sequence's start: written as its code point.
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (c == 0xC2 && second <= 0x9F) {
        escape(out, second);
        ++i;
      } else {
        following = static_cast<std::size_t>(length) - 1;
        out += static_cast<char>(c);
      }
    } else if (c <= 0x9F) {
      // A byte 0x80 to 0x9F that is no part of a valid character (a Windows-1252 text, a
      // raw argument): a C1 control to a terminal that reads bytes as Latin-1.
      escape(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  if (i < text.size()) {
    // Cut at the start of a character, not inside one.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    out += "…";
  }
  return out;
}

}  // namespace ampelora::loadlist
