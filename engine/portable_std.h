// SPDX-License-Identifier: GPL-3.0-or-later
// The standard library pieces the number texts need that an older C++ library lacks
// (the WebAssembly toolchain's): the floating-point std::to_chars and std::from_chars
// and std::bit_cast. Where the library has them they are used as they are; otherwise
// the C library's exact conversions take their place, with the same results for the
// texts the engine converts.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace ampelora::portable {

template <class To, class From>
To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> &&
                std::is_trivially_copyable_v<To>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
#endif
}

// A finite double in scientific form with `precision` digits after the point,
// correctly rounded, ties to even: "d.ddde+xx".
inline std::to_chars_result toCharsScientific(char* first, char* last, double value,
                                              int precision) noexcept {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
#else
  // printf rounds exactly from the binary value. This C library writes '.' whatever
  // the locale.
  char buffer[400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
  if (length < 0 || length >= static_cast<int>(sizeof buffer) || length > last - first)
    return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, static_cast<std::size_t>(length));
  return {first + length, std::errc{}};
#endif
}

// The nearest double to a decimal number "digits[e[+-]exponent]" with at least one
// nonzero digit. A result beyond the largest double, or one that rounds to zero, is
// out of range and leaves `value` as it was.
inline std::from_chars_result fromChars(const char* first, const char* last,
                                        double& value) noexcept {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  // strtod rounds exactly too; it needs the text to end in a null character.
  const std::string text(first, last);
  char* end = nullptr;
  const double result = std::strtod(text.c_str(), &end);
  const char* const stop = first + (end - text.c_str());
  if (stop == first) return {first, std::errc::invalid_argument};
  if (std::isinf(result) || result == 0) return {stop, std::errc::result_out_of_range};
  value = result;
  return {stop, std::errc{}};
#endif
}

}  // namespace ampelora::portable
