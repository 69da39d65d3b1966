// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_writer.h"

#include <array>
#include <cmath>
#include <system_error>

#include "numbers/portable_std.h"

namespace ampelora {
namespace {

// A number as JSON writes it, from a number's text with either decimal separator; none
// for a text that is not one.
std::optional<std::string> jsonNumberText(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == ',') c = '.';
  std::size_t i = 0;
  // Skips a run of digits and fails on an empty one, which refuses "-", ".5", "1." and "1e".
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < out.size() && out[i] >= '0' && out[i] <= '9') ++i;
    return i > start;
  };
  if (i < out.size() && out[i] == '-') ++i;
  if (!digits()) return std::nullopt;
  if (i < out.size() && out[i] == '.') {
    ++i;
    if (!digits()) return std::nullopt;
  }
  if (i < out.size() && (out[i] == 'e' || out[i] == 'E')) {
    ++i;
    if (i < out.size() && (out[i] == '+' || out[i] == '-')) ++i;
    if (!digits()) return std::nullopt;
  }
  // Anything left over refuses the text: "1,2,3" becomes "1.2.3" and stops at the second point.
  if (i != out.size()) return std::nullopt;
  // No leading zeros but "0" itself.
  const std::size_t first = out[0] == '-' ? 1 : 0;
  // At least one digit was read, so out[0] exists. "-0.5" passes, while "007" is refused and
  // numberText() writes it as a string.
  if (out.size() > first + 1 && out[first] == '0' && out[first + 1] != '.' &&
      out[first + 1] != 'e' && out[first + 1] != 'E')
    return std::nullopt;
  return out;
}

}  // namespace

JsonWriter& JsonWriter::string(std::string_view text) {
  separate();
  // Quotes and backslashes escaped, control characters (and DEL) as \u escapes; the
  // UTF-8 text as it is otherwise.
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (u < 0x20 || u == 0x7F) {
      out_ += "\\u00";
      out_ += kHex[u >> 4];
      out_ += kHex[u & 15];
    } else {
      out_ += c;
    }
  }
  // separate() looks only at the last byte. Thanks to this quote, a text ending in ':' or '['
  // still gets a comma after it.
  out_ += '"';
  return *this;
}

JsonWriter& JsonWriter::number(double value) {
  separate();
  if (!std::isfinite(value)) {
    out_ += "null";
    return *this;
  }
  const double magnitude = std::abs(value);
  // Zero is below 1e-6 but must stay plain, hence its own test; 1e-7 goes out in scientific form.
  const auto format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)
                          ? portable::Shortest::Fixed
                          : portable::Shortest::Scientific;
  std::array<char, 400> buffer{};
  const auto [end, ec] =
      portable::toCharsShortest(buffer.data(), buffer.data() + buffer.size(), value, format);
  if (ec == std::errc())
    out_.append(buffer.data(), end);
  else
    out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::numberText(std::string_view text) {
  const std::optional<std::string> number = jsonNumberText(text);
  // string() calls separate() itself, so this return must come before the call below: a second
  // call would see the comma just added and write another.
  if (!number) return string(text);
  separate();
  out_ += *number;
  return *this;
}

// A new writer's text is empty, so separate() adds no comma.
std::string jsonNumber(double value) { return JsonWriter().number(value).take(); }

}  // namespace ampelora
