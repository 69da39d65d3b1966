// SPDX-License-Identifier: GPL-3.0-or-later
// The standard library pieces the number texts need that an older C++ library lacks
// (the WebAssembly toolchain's): the floating-point std::to_chars and std::from_chars
// and std::bit_cast. Where the library has them they are used as they are; otherwise
// the C library's exact conversions take their place, with the same results for the
// texts the engine converts.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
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

__extension__ typedef unsigned __int128 Uint128;

// The full product of two 64-bit numbers. Where 128-bit arithmetic is not the target's
// own (WebAssembly), from four 32-bit products: the compiler would call a generic
// 128 x 128-bit routine.
inline Uint128 fullProduct(std::uint64_t a, std::uint64_t b) noexcept {
#if defined(__wasm__)
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  return Uint128{high} << 64 | (middle << 32 | (p00 & 0xFFFFFFFF));
#else
  return Uint128{a} * b;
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

// The shortest texts that read back as the same double, as std::to_chars writes them:
// `Shortest::Plain` chooses between the fixed and the scientific form by length (fixed on
// a tie), `Fixed` and `Scientific` force one. Exponents have at least two digits.
enum class Shortest { Plain, Fixed, Scientific };

namespace detail {

// The shortest digits by the C library: for each length, the correctly rounded decimal,
// then the next one up (the shortest where the double is a power of two, whose rounding
// interval is narrower below it), the first that reads back.
inline std::to_chars_result shortestByPrintf(char* first, char* last, double value,
                                             Shortest form) noexcept {
  std::string out;
  if (std::signbit(value)) out += '-';
  value = std::fabs(value);
  std::string digits = "0";
  int exponent = 0;
  if (value != 0) {
    bool found = false;
    for (int precision = 1; precision <= 17 && !found; ++precision) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
      const char* e = std::strchr(text, 'e');
      std::string rounded;
      for (const char* c = text; c < e; ++c)
        if (*c != '.') rounded += *c;
      const int power = std::atoi(e + 1);
      for (const int step : {0, 1}) {
        std::string candidate = rounded;
        int candidatePower = power;
        if (step == 1) {
          // One more in the last digit, carrying; a carry out of the first digit
          // makes it 1 with the next power.
          int i = static_cast<int>(candidate.size()) - 1;
          while (i >= 0 && candidate[static_cast<std::size_t>(i)] == '9')
            candidate[static_cast<std::size_t>(i--)] = '0';
          if (i < 0) {
            candidate.insert(candidate.begin(), '1');
            candidate.pop_back();
            ++candidatePower;
          } else {
            ++candidate[static_cast<std::size_t>(i)];
          }
        }
        const std::string back = candidate.substr(0, 1) + "." + candidate.substr(1) + "e" +
                                 std::to_string(candidatePower);
        if (std::strtod(back.c_str(), nullptr) == value) {
          digits = candidate;
          exponent = candidatePower;
          found = true;
          break;
        }
      }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  }
  const int count = static_cast<int>(digits.size());
  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number: all its digits, exactly, as printf writes it.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", value);
    fixed = whole;
  } else if (exponent >= 0) {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  if (form == Shortest::Fixed)
    out += fixed;
  else if (form == Shortest::Scientific)
    out += scientific;
  else
    out += fixed.size() <= scientific.size() ? fixed : scientific;
  if (static_cast<std::ptrdiff_t>(out.size()) > last - first)
    return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc{}};
}

}  // namespace detail

// A finite double's shortest text that reads back as the same double.
inline std::to_chars_result toCharsShortest(char* first, char* last, double value,
                                            Shortest form = Shortest::Plain) noexcept {
#if defined(__cpp_lib_to_chars)
  switch (form) {
    case Shortest::Fixed:
      return std::to_chars(first, last, value, std::chars_format::fixed);
    case Shortest::Scientific:
      return std::to_chars(first, last, value, std::chars_format::scientific);
    case Shortest::Plain:
      break;
  }
  return std::to_chars(first, last, value);
#else
  return detail::shortestByPrintf(first, last, value, form);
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
