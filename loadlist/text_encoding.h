// SPDX-License-Identifier: GPL-3.0-or-later
// The character encodings a spreadsheet writes a CSV file in, to and from UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ampelora::loadlist {

// The code point of a Windows-1252 byte. The five bytes the code page leaves undefined
// map to the C1 control of the same value, so that they go back unchanged.
char32_t fromWindows1252(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when the code page has none.
int toWindows1252(char32_t c);

// Appends the UTF-8 bytes of a code point (at most 4).
void appendUtf8(char32_t c, std::string& out);
std::size_t writeUtf8(char32_t c, char* out);

// The length of the valid UTF-8 sequence at the start of `s` (1 to 4); 0 when the bytes
// there are not one; -1 when they could start one but `s` ends first.
int utf8Length(std::string_view s);

// Decodes the UTF-8 sequence at the start of `s`, of length utf8Length(s) > 0.
char32_t decodeUtf8(std::string_view s, int length);

}  // namespace ampelora::loadlist
