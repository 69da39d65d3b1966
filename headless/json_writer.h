// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer of JSON text, for every program that reports as data (ampelora-calc's
// JSON and JSON Lines, the browser page's bridges, the window's layout): objects, arrays,
// members and values appended to one string, the commas where they belong. One rule for
// numbers: the shortest decimal that reads back as the same double, plain between 1e-6
// and 1e21 as JavaScript writes numbers, null for an infinity or NaN, which JSON cannot
// hold. Where a field's text is meant, the text itself goes as a string.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ampelora {

class JsonWriter {
 public:
  JsonWriter& beginObject() { return open('{'); }
  JsonWriter& endObject() { return close('}'); }
  JsonWriter& beginArray() { return open('['); }
  JsonWriter& endArray() { return close(']'); }

  // A member's name; its value follows.
  JsonWriter& key(std::string_view name) {
    string(name);
    out_ += ':';
    return *this;
  }

  JsonWriter& string(std::string_view text);
  JsonWriter& number(double value);
  // A number's text with either decimal separator ("0,85", "1e3") as that number, written
  // as it is but for the separator; a text that is not one, as a string.
  JsonWriter& numberText(std::string_view text);
  // null for none.
  JsonWriter& number(std::optional<double> value) { return value ? number(*value) : null(); }
  JsonWriter& integer(long long value) {
    separate();
    out_ += std::to_string(value);
    return *this;
  }
  JsonWriter& boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
    return *this;
  }
  JsonWriter& null() {
    separate();
    out_ += "null";
    return *this;
  }

  // Members: the name, then the value.
  template <class T>
  JsonWriter& member(std::string_view name, const T& value) {
    key(name);
    if constexpr (std::is_same_v<T, bool>)
      return boolean(value);
    else if constexpr (std::is_integral_v<T>)
      return integer(value);
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
      return string(value);
    else
      return number(value);
  }

  // What was written so far; reserve() makes room for it beforehand.
  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }
  void reserve(std::size_t bytes) { out_.reserve(bytes); }
  void clear() { out_.clear(); }

 private:
  // A comma before a value or a name, unless it opens a container or follows a name.
  void separate() {
    if (!out_.empty()) {
      const char last = out_.back();
      if (last != '{' && last != '[' && last != ':') out_ += ',';
    }
  }
  JsonWriter& open(char bracket) {
    separate();
    out_ += bracket;
    return *this;
  }
  JsonWriter& close(char bracket) {
    out_ += bracket;
    return *this;
  }

  std::string out_;
};

// A number alone, as the writer writes it.
std::string jsonNumber(double value);

}  // namespace ampelora
