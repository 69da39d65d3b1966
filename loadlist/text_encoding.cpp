// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_encoding.h"

#include <array>

namespace ampelora::loadlist {
namespace {

// 0x80 to 0x9F; 0 where the code page defines no character.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Outside 0x80 to 0x9F the byte is its own code point, so the table covers just those 32. A 0
// entry gives the byte back: 0x81 stays 0x81.
char32_t fromWindows1252(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char16_t c = kHigh[byte - 0x80];
  return c != 0 ? c : byte;
}

// Reverses fromWindows1252() by searching the table. A control from U+0080 to U+009F is accepted
// only where its slot is 0, so U+0081 gives 0x81 but U+0080 gives -1, its byte being taken by
// another character.
int toWindows1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == c || (kHigh[i] == 0 && c == 0x80 + i)) return static_cast<int>(0x80 + i);
  return -1;
}

// Needs room for 4 bytes at out and a code point no higher than 0x10FFFF; neither is checked.
// U+00E9 becomes 0xC3 0xA9: the top bits go into the lead byte, then six bits into each
// continuation byte.
std::size_t writeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

void appendUtf8(char32_t c, std::string& out) {
  char bytes[4];
  out.append(bytes, writeUtf8(c, bytes));
}

// Reads the first byte at once, so s must not be empty.
int utf8Length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b = byte(0);
  if (b < 0x80) return 1;
  int length;
  // Narrowed for four lead bytes: after 0xE0 and 0xF0 to refuse overlong forms, after 0xED
  // surrogates, after 0xF4 anything above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    // Continuation bytes, 0xC0 and 0xC1 (which could only start overlong forms) and 0xF5 upwards
    // cannot begin a sequence.
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    // Tested byte by byte, so a wrong byte is reported before a missing one: E2 82 alone gives -1,
    // E2 41 gives 0.
    if (static_cast<std::size_t>(i) >= s.size()) return -1;
    const unsigned char c = byte(static_cast<std::size_t>(i));
    if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
  }
  return length;
}

// Strips the marker bits without validating, hence the need for a length from utf8Length(). E2 82
// AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
char32_t decodeUtf8(std::string_view s, int length) {
  const auto byte = [&](int i) { return static_cast<char32_t>(static_cast<unsigned char>(s[i])); };
  switch (length) {
    case 1:
      return byte(0);
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
  }
}

}  // namespace ampelora::loadlist
