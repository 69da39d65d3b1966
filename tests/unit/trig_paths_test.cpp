// SPDX-License-Identifier: GPL-3.0-or-later
// The fast evaluations of the trigonometric functions against the full ones they fall
// back on (numbers/trig_paths.h): wherever a function takes the fast evaluation's double,
// it is the double nearest the full one's value; the fast evaluation stays within its
// error bound; and the function returns the double its evaluations give. Checked
//   - where the rounding check decides: on arguments whose value lies near halfway
//     between two doubles, at distances from well inside the fast evaluation's error to
//     a few times its bound, found along runs of consecutive arguments;
//   - on random arguments over each function's whole range: AMPELORA_TRIG_ARGUMENTS sets
//     how many for each function (kDefaultArguments by default), and the test prints the
//     largest error found and how often the full evaluation ran.
#include "numbers/trig_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "numbers/trig.h"

namespace ampelora::testing {
namespace {

using fp::paths::Evaluations;
using fp::paths::Function;
using fp::paths::Value;

static_assert(LDBL_MANT_DIG == 64, "the runs' quartics are evaluated in x87 extended precision");

constexpr long kDefaultArguments = 50'000;

struct Tested {
  const char* name;
  Function function;
  double (*ours)(double);
  // Arguments: uniform within [-linear, linear], or of magnitude m 2^e, 1 <= m < 2, for
  // lowExponent <= e < highExponent: the range the evaluations serve.
  double linear;
  int lowExponent;
  int highExponent;
};

const Tested kFunctions[] = {
    {"sine", Function::sine, fp::sine, 7, -30, 20},
    {"cosine", Function::cosine, fp::cosine, 7, -30, 20},
    {"tangent", Function::tangent, fp::tangent, 7, -30, 20},
    {"arc sine", Function::arcSine, fp::arcSine, 1, -30, 0},
    {"arc cosine", Function::arcCosine, fp::arcCosine, 1, -30, 0},
    {"arc tangent", Function::arcTangent, fp::arcTangent, 1, -30, 60},
};

double draw(const Tested& f, std::mt19937_64& random, bool linear) {
  std::uniform_real_distribution<double> unit(0, 1);
  for (;;) {
    double x = f.linear * (2 * unit(random) - 1);
    if (!linear) {
      const auto exponents = static_cast<unsigned>(f.highExponent - f.lowExponent);
      x = std::ldexp(1 + unit(random), f.lowExponent + static_cast<int>(random() % exponents));
      if (random() % 2 == 1) x = -x;
    }
    if (std::fabs(x) >= 0x1p-30 && std::fabs(x) < std::ldexp(1, f.highExponent)) return x;
  }
}

double nearest(Value v) { return v.hi + v.lo; }

std::string hex(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// The distance of a double-double from halfway between the two doubles around it,
// relative to its value: 0 at halfway.
double fromHalfway(Value v) {
  const double d = nearest(v);
  const double offset = (v.hi - d) + v.lo;  // v.hi - d is exact: 0 or an ulp
  const double other = std::nextafter(d, offset > 0 ? HUGE_VAL : -HUGE_VAL);
  return (std::fabs(other - d) / 2 - std::fabs(offset)) / std::fabs(d);
}

// What the arguments checked cover, for each function.
struct Tally {
  long fullEvaluations = 0;
  double largestError = 0;
  // By the distance of the value from halfway against the fast evaluation's bound:
  long inside = 0;       // below 1/16 of it, about the fast evaluation's own error
  long deciding = 0;     // from 1/2 to 2 times it, where the rounding check decides
  long decidedFast = 0;  // of those, the ones the fast evaluation's double was taken for
};

// Checks x against its evaluations.
::testing::AssertionResult agrees(const Tested& f, double x, Tally& tally) {
  const Evaluations e = fp::paths::evaluate(f.function, x);
  const double full = nearest(e.full);
  const double error =
      std::fabs((e.fast.hi - e.full.hi) + (e.fast.lo - e.full.lo)) / std::fabs(e.full.hi);
  if (!e.certain) ++tally.fullEvaluations;
  tally.largestError = std::max(tally.largestError, error);
  const double distance = fromHalfway(e.full) / e.fastError;
  if (distance < 1.0 / 16) ++tally.inside;
  if (distance >= 0.5 && distance < 2) {
    ++tally.deciding;
    if (e.certain) ++tally.decidedFast;
  }

  auto failure = [&] {
    return ::testing::AssertionFailure() << f.name << " of " << hex(x) << ": ";
  };
  if (!(error <= e.fastError))
    return failure() << "the fast evaluation is off by 2^" << std::log2(error)
                     << " of the value, past its bound 2^" << std::log2(e.fastError);
  if (e.certain && e.rounded != full)
    return failure() << "the fast evaluation's double " << hex(e.rounded) << " is taken, the value "
                     << hex(e.full.hi) << " + " << hex(e.full.lo) << " rounds to " << hex(full);
  const double chosen = e.certain ? e.rounded : full;
  const double result = f.ours(x);
  if (std::fabs(result) != std::fabs(chosen))
    return failure() << "the function returns " << hex(result) << ", its evaluations give +-"
                     << hex(chosen);
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------
// Near halfway

// Along a run of arguments x0 + i step, i < kRun, the value moves smoothly across the
// grid of doubles: a quartic through five full evaluations gives its place on the grid
// (in spacings of the grid) for every i, from which the arguments whose value lies at a
// chosen distance from halfway are read off. The quartic is taken only where it meets
// four more full evaluations between its nodes within kTolerance of a spacing; each
// argument found is then measured by its own full evaluation.
constexpr long kRun = 1L << 16;
constexpr long kNodeGap = kRun / 4;
constexpr long double kTolerance = 0x1p-24L;
// The arguments kept from a run: the first one found whose value lies within
// [2^-(k+1), 2^-k) spacings of halfway, for each k from kShallowest (2^-6 spacings is 8 to
// 16 times the fast evaluations' bounds, 2^-62 of the value) to kDeepest (any nearer
// counts there).
constexpr int kShallowest = 6;
constexpr int kDeepest = 22;

// The place of |v| on the grid base + k spacing, in spacings, within one binade.
long double place(Value v, double base, double spacing) {
  const double hi = std::fabs(v.hi);
  const double lo = v.hi < 0 ? -v.lo : v.lo;
  return (static_cast<long double>(hi - base) + lo) / spacing;  // hi - base is exact
}

struct ArgumentRun {
  double x0;
  double step;  // signed
  double base;
  double spacing;
  std::array<long double, 5> differences;  // forward differences at the nodes

  long double placeAt(long double s) const {  // s = i / kNodeGap
    const auto& d = differences;
    return d[0] + s * (d[1] + (s - 1) / 2 * (d[2] + (s - 2) / 3 * (d[3] + (s - 3) / 4 * d[4])));
  }
};

// The run from x0 with `stride` ulps of x0 a step, away from zero where x0's mantissa
// leaves room, toward it otherwise; false where the quartic does not hold or the run
// leaves x0's binade or the value's.
bool makeRun(const Tested& f, double x0, double stride, ArgumentRun& run) {
  const int exponent = std::ilogb(x0);
  const double ulp = std::ldexp(1, exponent - 52);
  const bool away = std::fabs(x0) < std::ldexp(1.5, exponent);
  run.x0 = x0;
  run.step = std::copysign(stride * ulp, away ? x0 : -x0);
  const double last = x0 + static_cast<double>(kRun) * run.step;
  if (std::ilogb(last) != exponent) return false;
  auto full = [&](long double s) {
    return fp::paths::evaluate(f.function, x0 + static_cast<double>(s * kNodeGap) * run.step).full;
  };
  const Value first = full(0);
  run.base = std::fabs(nearest(first));
  run.spacing = std::nextafter(run.base, HUGE_VAL) - run.base;
  std::array<long double, 5> places;
  for (int j = 0; j < 5; ++j) {
    const Value v = full(j);
    if (std::ilogb(v.hi) != std::ilogb(run.base) || std::signbit(v.hi) != std::signbit(first.hi))
      return false;
    places[static_cast<std::size_t>(j)] = place(v, run.base, run.spacing);
  }
  // In place: d[k] ends as the k-th forward difference at node 0, Newton's form's.
  run.differences = places;
  for (std::size_t order = 1; order < 5; ++order)
    for (std::size_t j = 4; j >= order; --j)
      run.differences[j] = run.differences[j] - run.differences[j - 1];
  for (long double s : {0.5L, 1.5L, 2.5L, 3.5L}) {
    if (std::fabs(run.placeAt(s) - place(full(s), run.base, run.spacing)) > kTolerance)
      return false;
  }
  return true;
}

// The arguments of a run whose value lies near halfway, one for each depth.
std::vector<double> nearHalfway(const ArgumentRun& run) {
  std::array<long, kDeepest + 1> found;
  found.fill(-1);
  const long double shallowest = std::ldexp(1.0L, -kShallowest);
  // Added to a long double below 2^62, 1.5 x 2^63 leaves no bits below the units.
  constexpr long double kShift = 0x1.8p63L;
  for (long i = 0; i < kRun; ++i) {
    const long double p = run.placeAt(static_cast<long double>(i) * (1.0L / kNodeGap));
    const long double fromInteger = p - ((p + kShift) - kShift);
    const long double fromHalf = 0.5L - std::fabs(fromInteger);
    if (fromHalf >= shallowest) continue;
    const auto distance = static_cast<double>(fromHalf);
    const int depth = distance == 0 ? kDeepest : std::min(kDeepest, -std::ilogb(distance) - 1);
    if (found[static_cast<std::size_t>(depth)] < 0) found[static_cast<std::size_t>(depth)] = i;
  }
  std::vector<double> arguments;
  for (long i : found)
    if (i >= 0) arguments.push_back(run.x0 + static_cast<double>(i) * run.step);
  return arguments;
}

// Runs of each function, from arguments drawn over its range.
constexpr int kRuns = 24;

TEST(TrigPaths, FastResultIsTheFullOneNearHalfway) {
  std::mt19937_64 random(62);
  for (const Tested& f : kFunctions) {
    Tally tally;
    int runs = 0;
    for (int attempt = 0; attempt < 400 && runs < kRuns; ++attempt) {
      const double x0 = draw(f, random, attempt % 2 == 0);
      // A first run one ulp a step tells how fast the value moves; where it crosses fewer
      // than 16 spacings, the steps are lengthened to cross about that many.
      ArgumentRun run;
      if (!makeRun(f, x0, 1, run)) continue;
      const long double crossed = std::fabs(run.placeAt(4) - run.placeAt(0));
      if (crossed < 16) {
        const auto stride =
            static_cast<double>(std::exp2(std::ceil(std::log2(16 / std::max(crossed, 1e-30L)))));
        if (stride > 0x1p34 || !makeRun(f, x0, stride, run)) continue;
      }
      ++runs;
      for (double x : nearHalfway(run)) ASSERT_TRUE(agrees(f, x, tally));
    }
    EXPECT_EQ(runs, kRuns) << f.name << ": runs the value crosses smoothly";
    // Near halfway at every distance that matters: well inside the fast evaluation's
    // error, where only the full evaluation can tell the side, and where the rounding
    // check decides, both ways.
    EXPECT_GE(tally.inside, 24) << f.name;
    EXPECT_GE(tally.deciding, 16) << f.name;
    EXPECT_GT(tally.decidedFast, 0) << f.name;
    EXPECT_LT(tally.decidedFast, tally.deciding) << f.name;
  }
}

// ---------------------------------------------------------------------------------
// Random arguments

// AMPELORA_TRIG_ARGUMENTS's count, kDefaultArguments without it, 0 where it is no count.
long argumentsEach() {
  const char* text = std::getenv("AMPELORA_TRIG_ARGUMENTS");
  if (text == nullptr || *text == '\0') return kDefaultArguments;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  return *end == '\0' && count > 0 ? count : 0;
}

TEST(TrigPaths, FastResultIsTheFullOneOnRandomArguments) {
  const long count = argumentsEach();
  ASSERT_GT(count, 0) << "AMPELORA_TRIG_ARGUMENTS=" << std::getenv("AMPELORA_TRIG_ARGUMENTS");
  std::mt19937_64 random(14);
  for (const Tested& f : kFunctions) {
    Tally tally;
    for (long i = 0; i < count; ++i) ASSERT_TRUE(agrees(f, draw(f, random, i % 2 == 0), tally));
    const double share = static_cast<double>(tally.fullEvaluations) / static_cast<double>(count);
    std::printf(
        "%-11s %ld arguments: fast evaluation off by at most 2^%.1f of the value, "
        "full evaluation for %.2f %% of them\n",
        f.name, count, std::log2(tally.largestError), 100 * share);
    // The full evaluation runs only near halfway: a few calls in a thousand.
    EXPECT_LT(share, 0.02) << f.name;
  }
}

}  // namespace
}  // namespace ampelora::testing
