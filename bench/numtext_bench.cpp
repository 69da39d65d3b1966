// SPDX-License-Identifier: GPL-3.0-or-later
// The reading and writing rules on typical and awkward texts and values, one
// conversion an iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>

#include "numbers/numtext.h"

namespace ampelora::bench {
namespace {

struct TextCase {
  const char* name;
  const char* text;
};

// clang-format off
constexpr TextCase kTexts[] = {
  {"integer",          "230"},
  {"decimal",          "0,8"},
  {"eight_digits",     "1,4492754"},
  {"negative",         "-1732,0508"},
  {"blanks",           "  42  "},
  {"exponent",         "6,02214076E23"},
  {"small",            "1,2345678E-12"},
  {"leading_zeros",    "0,000000000123456789"},
  {"twenty_digits",    "12345678901234567890"},
  {"forty_digits",     "3,141592653589793238462643383279502884197"},
  {"halfway",          "9007199254740993"},
  {"subnormal",        "4,9406564584124654E-324"},
  {"largest",          "1,7976931348623157E308"},
  {"overflow",         "1E400"},
  {"not_a_number",     "deux"},
  {"empty",            ""},
};

struct ValueCase {
  const char* name;
  double value;
};

constexpr ValueCase kValues[] = {
  {"integer",         5000},
  {"decimal",         0.6},
  {"third",           1000.0 / 6},
  {"negative",        -1732.0508075688772},
  {"current",         1.4492753623188406},
  {"tiny_fixed",      0.0012345678901234},
  {"scientific_big",  6.02214076e23},
  {"scientific_small", 1.2345678e-12},
  {"carry",           99999999.5},
  {"largest",         std::numeric_limits<double>::max()},
  {"subnormal",       std::numeric_limits<double>::denorm_min()},
  {"zero",            0.0},
};
// clang-format on

// The input is read through a volatile each iteration, so that the conversion cannot be
// hoisted out of the loop. (benchmark::DoNotOptimize on a double lvalue is not used:
// with GCC its "+m,r" constraint can hand the loop a corrupted value.)
void readNumberCase(benchmark::State& state, const char* text) {
  const char* volatile data = text;
  const volatile std::size_t size = std::string_view(text).size();
  for (auto _ : state) benchmark::DoNotOptimize(readNumber({data, size}, ','));
}

void formatNumberCase(benchmark::State& state, double value) {
  const volatile double source = value;
  for (auto _ : state) benchmark::DoNotOptimize(formatNumber(source, ','));
}

[[maybe_unused]] const bool registered = [] {
  for (const TextCase& c : kTexts)
    benchmark::RegisterBenchmark((std::string("readNumber/") + c.name).c_str(), readNumberCase,
                                 c.text);
  for (const ValueCase& c : kValues)
    benchmark::RegisterBenchmark((std::string("formatNumber/") + c.name).c_str(), formatNumberCase,
                                 c.value);
  return true;
}();

}  // namespace
}  // namespace ampelora::bench
