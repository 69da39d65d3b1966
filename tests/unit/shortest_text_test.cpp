// SPDX-License-Identifier: GPL-3.0-or-later
// The shortest number texts written without the C++ library's floating-point to_chars
// (as the WebAssembly build writes them) against that to_chars: the same text for every
// double, in the plain, fixed and scientific forms.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numbers/portable_std.h"

namespace {

using ampelora::portable::Shortest;

std::string byPrintf(double value, Shortest form) {
  char text[400];
  const auto r =
      ampelora::portable::detail::shortestByPrintf(text, text + sizeof text, value, form);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(text, r.ptr);
}

std::string byLibrary(double value, Shortest form) {
  char text[400];
  const std::to_chars_result r =
      form == Shortest::Plain
          ? std::to_chars(text, text + sizeof text, value)
          : std::to_chars(
                text, text + sizeof text, value,
                form == Shortest::Fixed ? std::chars_format::fixed : std::chars_format::scientific);
  return std::string(text, r.ptr);
}

void expectSame(double value) {
  for (const Shortest form : {Shortest::Plain, Shortest::Fixed, Shortest::Scientific})
    ASSERT_EQ(byPrintf(value, form), byLibrary(value, form))
        << std::hexfloat << value << " form " << static_cast<int>(form);
}

TEST(ShortestText, HardCasesAsTheLibraryWritesThem) {
  // Zeros, powers of two (their rounding interval is uneven), whole numbers beyond 2^53
  // (fixed writes every digit), the extremes, decade boundaries and carries.
  for (const double v : {0.0,
                         -0.0,
                         1.0,
                         -1.0,
                         0.1,
                         0.5,
                         1e21,
                         1e22,
                         123456789012345680.0,
                         0x1p60,
                         0x1p-1074,
                         0x1p-1022,
                         0x1p+1023,
                         0x1p+180,
                         std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::denorm_min(),
                         9.5,
                         99.5,
                         999999999999999.9,
                         1e-6,
                         1.5e-7,
                         100.0,
                         5e-324,
                         2.2250738585072009e-308,
                         1e23,
                         8.41e21,
                         0.3,
                         2.0 / 3.0,
                         1e15,
                         1e16,
                         1e17})
    expectSame(v);
}

TEST(ShortestText, RandomDoublesAsTheLibraryWritesThem) {
  std::mt19937_64 random(20261217);
  for (int n = 0; n < 60000; ++n) {
    double v = 0;
    switch (n % 3) {
      case 0: {  // any bit pattern
        const std::uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        break;
      }
      case 1:  // a power of two
        v = std::ldexp(random() & 1 ? -1.0 : 1.0, static_cast<int>(random() % 2098) - 1074);
        break;
      default:  // a short decimal quotient, as measured values are
        v = static_cast<double>(random() % 100000) / static_cast<double>(1 + random() % 1000);
    }
    expectSame(v);
  }
}

}  // namespace
