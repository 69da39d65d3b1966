// SPDX-License-Identifier: GPL-3.0-or-later
// The reading rule on any bytes. The first byte chooses the decimal separator (its
// lowest bit: comma or point), the rest is the text. The result is a double, a
// conversion error or an overflow, and it obeys the rule's symmetries: blanks around
// the text, a minus sign in front, and swapping the two separators change nothing but
// the sign. An accepted value (a normal one: see below), written by the writing rule
// and read again, writes to the same text.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numbers/numtext.h"
#include "support/number_text.h"

namespace {

using ampelora::formatNumber;
using ampelora::readNumber;
using ampelora::ReadResult;
using ampelora::ReadStatus;
using ampelora::testing::swapSeparators;

[[noreturn]] void fail(const char* what, std::string_view text, char separator) {
  std::fprintf(stderr, "read_number_fuzz: %s\n  separator '%c', text (%zu bytes): \"", what,
               separator, text.size());
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", u);
    }
  }
  std::fputs("\"\n", stderr);
  std::abort();
}

bool same(const ReadResult& a, const ReadResult& b) {
  if (a.status != b.status) return false;
  if (a.status != ReadStatus::Ok) return true;
  return a.value == b.value && std::signbit(a.value) == std::signbit(b.value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Every character the form allows: blanks, signs, digits, the exponent letter and the
// separator.
bool allowedCharacter(char c, char separator) {
  return c == ' ' || c == '+' || c == '-' || c == 'e' || c == 'E' || c == separator || isDigit(c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) != 0 ? '.' : ',';
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const ReadResult r = readNumber(text, separator);
  switch (r.status) {
    case ReadStatus::Ok:
      if (!std::isfinite(r.value)) fail("accepted a value that is not finite", text, separator);
      break;
    case ReadStatus::Overflow:
    case ReadStatus::ConversionError:
      break;
    default:
      fail("unknown status", text, separator);
  }

  if (r.status != ReadStatus::ConversionError) {
    for (const char c : text) {
      if (!allowedCharacter(c, separator)) fail("accepted a foreign character", text, separator);
    }
  }

  // Blanks around the text change nothing.
  if (!same(readNumber(" " + std::string(text) + "  ", separator), r)) {
    fail("blanks around the text change the result", text, separator);
  }

  // The other separator reads the text with the separators swapped the same way.
  const char other = separator == ',' ? '.' : ',';
  if (!same(readNumber(swapSeparators(text), other), r)) {
    fail("swapping the separators changes the result", text, separator);
  }

  // A minus sign before a text that starts with the mantissa negates it.
  if (!text.empty() && (isDigit(text[0]) || text[0] == separator)) {
    const ReadResult negated = readNumber("-" + std::string(text), separator);
    if (negated.status != r.status ||
        (r.status == ReadStatus::Ok &&
         (negated.value != -r.value || std::signbit(negated.value) == std::signbit(r.value)))) {
      fail("a minus sign does not negate the value", text, separator);
    }
  }

  // Among subnormals the doubles can be further apart than a unit of the 8th digit:
  // just above 1E-316 the text "1E-316" reads back as the double below 1E-316, which
  // writes as "9,9999998E-317". Both rules are right there, so only normal values
  // must come back to the same text.
  if (r.status == ReadStatus::Ok && std::fabs(r.value) >= DBL_MIN) {
    const std::string written = formatNumber(r.value, separator);
    const ReadResult again = readNumber(written, separator);
    if (again.status != ReadStatus::Ok) fail("the written value is not read back", text, separator);
    if (formatNumber(again.value, separator) != written) {
      fail("the value read back writes to another text", text, separator);
    }
  }
  return 0;
}
