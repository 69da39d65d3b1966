// SPDX-License-Identifier: GPL-3.0-or-later
#include "trig.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "trig_paths.h"

namespace ampelora::fp {
namespace {

// A double-double: the unevaluated sum hi + lo, |lo| at most half an ulp of hi.
struct DD {
  double hi;
  double lo;
};

DD twoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// Needs |a| >= |b| (or a zero).
DD fastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's exact product, by halves of 26 bits (no fused multiply-add: the engine is
// compiled with contraction off).
DD twoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ta = kSplitter * a;
  const double ah = ta - (ta - a);
  const double al = a - ah;
  const double tb = kSplitter * b;
  const double bh = tb - (tb - b);
  const double bl = b - bh;
  const double p = a * b;
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD operator+(DD a, DD b) {
  DD s = twoSum(a.hi, b.hi);
  const DD t = twoSum(a.lo, b.lo);
  s = fastTwoSum(s.hi, s.lo + t.hi);
  return fastTwoSum(s.hi, s.lo + t.lo);
}

DD operator-(DD a) { return {-a.hi, -a.lo}; }
DD operator-(DD a, DD b) { return a + -b; }

DD operator*(DD a, DD b) {
  DD p = twoProduct(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return fastTwoSum(p.hi, p.lo);
}

DD operator/(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = a - b * DD{q1, 0};
  const double q2 = r.hi / b.hi;
  r = r - b * DD{q2, 0};
  const double q3 = r.hi / b.hi;
  return fastTwoSum(q1, q2) + DD{q3, 0};
}

DD sqrt(DD a) {
  if (a.hi <= 0) return {0, 0};
  const double s = std::sqrt(a.hi);
  const DD square = twoProduct(s, s);
  return fastTwoSum(s, ((a.hi - square.hi) - square.lo + a.lo) / (2 * s));
}

// The double nearest a double-double.
double rounded(DD a) { return a.hi + a.lo; }

// pi/2 in three doubles, for the reduction; its first two as a double-double.
constexpr double kPiOver2Hi = 0x1.921fb54442d18p+0;
constexpr double kPiOver2Mid = 0x1.1a62633145c07p-54;
constexpr double kPiOver2Lo = -0x1.f1976b7ed8fbcp-110;
constexpr DD kPiOver2{kPiOver2Hi, kPiOver2Mid};
constexpr DD kPi{2 * kPiOver2Hi, 2 * kPiOver2Mid};

// Taylor coefficients: 1/n! for sine and cosine (|y| <= pi/4 needs up to 29!), and
// 1/(2n+1) for the arc tangent (|t| <= tan(pi/16) needs up to 1/47).
constexpr int kFactorials = 30;
constexpr int kArcTangentTerms = 24;

struct Coefficients {
  std::array<DD, kFactorials> inverseFactorial;
  std::array<DD, kArcTangentTerms> inverseOdd;
};

const Coefficients& coefficients() {
  static const Coefficients c = [] {
    Coefficients k{};
    DD factorial{1, 0};
    for (int n = 0; n < kFactorials; ++n) {
      if (n > 0) factorial = factorial * DD{static_cast<double>(n), 0};
      k.inverseFactorial[static_cast<std::size_t>(n)] = DD{1, 0} / factorial;
    }
    for (int n = 0; n < kArcTangentTerms; ++n)
      k.inverseOdd[static_cast<std::size_t>(n)] = DD{1, 0} / DD{2.0 * n + 1, 0};
    return k;
  }();
  return c;
}

// sin y and cos y for |y| <= pi/4.
// The terms whose weight relative to the first is below 2^-47 (from y^16/16!, and from
// t^20/21 for the arc tangent) are summed in plain double arithmetic: their rounding
// errors stay below 2^-100 of the result, and the double-double steps they save made up
// most of the time of a calculation.
constexpr int kFirstPlainFactorial = 16;
constexpr int kFirstPlainArcTangentTerm = 10;

DD sinTaylor(DD y) {
  const auto& f = coefficients().inverseFactorial;
  const DD y2 = y * y;
  double tail = f[29].hi;
  for (int n = 27; n >= kFirstPlainFactorial + 1; n -= 2)
    tail = tail * -y2.hi + f[static_cast<std::size_t>(n)].hi;
  DD sum{tail, 0};
  for (int n = kFirstPlainFactorial - 1; n >= 1; n -= 2)
    sum = sum * -y2 + f[static_cast<std::size_t>(n)];
  return sum * y;
}

DD cosTaylor(DD y) {
  const auto& f = coefficients().inverseFactorial;
  const DD y2 = y * y;
  double tail = f[28].hi;
  for (int n = 26; n >= kFirstPlainFactorial; n -= 2)
    tail = tail * -y2.hi + f[static_cast<std::size_t>(n)].hi;
  DD sum{tail, 0};
  for (int n = kFirstPlainFactorial - 2; n >= 0; n -= 2)
    sum = sum * -y2 + f[static_cast<std::size_t>(n)];
  return sum;
}

// The double nearest the value a approximates within a relative error `error`, when
// every value that near rounds to the same double; nothing otherwise.
bool roundsSafely(DD a, double error, double& result) {
  const double e = std::fabs(a.hi) * error;
  const double up = a.hi + (a.lo + e);
  const double down = a.hi + (a.lo - e);
  if (up != down) return false;
  result = up;
  return true;
}

// x = quadrant x pi/2 + y, |y| <= pi/4 (about).
struct Reduced {
  int quadrant;  // 0 to 3
  DD y;
};

// The integer nearest v, ties to even, for |v| < 2^51: added to 1.5 x 2^52, v keeps no
// bits below the units. It is std::nearbyint's result in the default rounding, without
// the library call (x86-64 has no rounding instruction before SSE4.1).
double nearestInteger(double v) {
  constexpr double kShift = 0x1.8p52;
  return (v + kShift) - kShift;
}

Reduced reduce(double x) {
  const double k = nearestInteger(x * (1 / kPiOver2Hi));
  DD y = DD{x, 0} - twoProduct(k, kPiOver2Hi);
  y = y - twoProduct(k, kPiOver2Mid);
  y = y - DD{k * kPiOver2Lo, 0};
  // k mod 4 from its two's complement bits, 0 to 3 also for k < 0 (|k| < 2^20).
  return {static_cast<int>(static_cast<long long>(k) & 3), y};
}

constexpr double kLargest = 0x1p20;

// Below 2^-30 the odd functions are x itself, correctly rounded: the next term, x^3/6
// or x^3/3, is less than a quarter of an ulp of x (where the arc tangent's halving
// steps would also lose the bits of a denormal).
constexpr double kTiny = 0x1p-30;

// The arc tangent of t >= 0.
DD arcTangentOf(DD t) {
  const bool inverted = t.hi > 1;
  if (inverted) t = DD{1, 0} / t;
  // Twice atan t = 2 atan(t / (1 + sqrt(1 + t^2))): then t <= tan(pi/16).
  for (int i = 0; i < 2; ++i) t = t / (DD{1, 0} + sqrt(DD{1, 0} + t * t));
  const auto& c = coefficients().inverseOdd;
  const DD t2 = t * t;
  double tail = c[kArcTangentTerms - 1].hi;
  for (int n = kArcTangentTerms - 2; n >= kFirstPlainArcTangentTerm; --n)
    tail = tail * -t2.hi + c[static_cast<std::size_t>(n)].hi;
  DD sum{tail, 0};
  for (int n = kFirstPlainArcTangentTerm - 1; n >= 0; --n)
    sum = sum * -t2 + c[static_cast<std::size_t>(n)];
  DD angle = sum * t * DD{4, 0};
  if (inverted) angle = kPiOver2 - angle;
  return angle;
}

// a / b to about 2^-100 of the quotient, for the fast paths: two quotients where the
// full division takes three. a.hi - q1 b.hi is exact (the two are within an ulp or two).
DD divideFast(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  const DD p = twoProduct(q1, b.hi);
  const double remainder = (((a.hi - p.hi) - p.lo) + a.lo) - q1 * b.lo;
  return fastTwoSum(q1, remainder / b.hi);
}

// The fast evaluations start from a table of sin, cos and arc tangent at the multiples
// j/64 (sin and cos up to past pi/4, the arc tangent up to 1), each computed by the full
// evaluation, so within 2^-100 of its value. What is left of the argument is then at
// most 2^-7, and its series past the first term weighs at most 2^-14 of the result: it
// is summed in plain doubles.
constexpr double kPoints = 64;
constexpr std::size_t kSinCosPoints = 52;
constexpr std::size_t kArcTangentPoints = 65;

struct Tables {
  std::array<DD, kSinCosPoints> sin, cos;
  std::array<DD, kArcTangentPoints> arcTangent;
};

const Tables& tables() {
  static const Tables t = [] {
    Tables k{};
    for (std::size_t j = 0; j < kSinCosPoints; ++j) {
      const DD c{static_cast<double>(j) / kPoints, 0};
      k.sin[j] = sinTaylor(c);
      k.cos[j] = cosTaylor(c);
    }
    for (std::size_t j = 0; j < kArcTangentPoints; ++j)
      k.arcTangent[j] = arcTangentOf(DD{static_cast<double>(j) / kPoints, 0});
    return k;
  }();
  return t;
}

// |y| = j/64 + r for |y| <= pi/4 (about), r = rHi + rLo with |r| <= 2^-7 (rHi is exact:
// both terms of the difference are multiples of an ulp of |y|), and sin r - r and
// cos r - 1 in plain doubles: the first terms left out, r^9/9! and r^8/8!, are below
// 2^-71, and r's low part counts only in the first term of cos r - 1.
struct NearPoint {
  std::size_t j;
  double rHi, rLo;
  double sinMinusR, cosMinusOne;
};

NearPoint nearPoint(DD y) {
  const DD a = y.hi < 0 ? -y : y;
  const auto j = static_cast<std::size_t>(a.hi * kPoints + 0.5);
  const double rHi = a.hi - static_cast<double>(j) / kPoints;
  const double r2 = rHi * rHi;
  return {j, rHi, a.lo, rHi * r2 * (-1.0 / 6 + r2 * (1.0 / 120 - r2 * (1.0 / 5040))),
          r2 * (-0.5 + r2 * (1.0 / 24 - r2 * (1.0 / 720))) - rHi * a.lo};
}

// sin |y| = S + C r + (S (cos r - 1) + C (sin r - r)) and
// cos y = C - S r + (C (cos r - 1) - S (sin r - r)), S and C the table's at j/64: the
// products by r in double-double, the rest in plain doubles.
DD sinOfNear(const NearPoint& n) {
  const DD& s = tables().sin[n.j];
  const DD& c = tables().cos[n.j];
  const DD cr = twoProduct(c.hi, n.rHi);
  const DD head = twoSum(s.hi, cr.hi);
  const double lo = head.lo + (s.lo + (cr.lo + (c.hi * n.rLo + c.lo * n.rHi)) +
                               (s.hi * n.cosMinusOne + c.hi * n.sinMinusR));
  return fastTwoSum(head.hi, lo);
}

DD cosOfNear(const NearPoint& n) {
  const DD& s = tables().sin[n.j];
  const DD& c = tables().cos[n.j];
  const DD sr = twoProduct(s.hi, n.rHi);
  const DD head = twoSum(c.hi, -sr.hi);
  const double lo = head.lo + (c.lo - (sr.lo + (s.hi * n.rLo + s.lo * n.rHi)) +
                               (c.hi * n.cosMinusOne - s.hi * n.sinMinusR));
  return fastTwoSum(head.hi, lo);
}

// The sine of y from the point of |y|.
DD sinFast(const NearPoint& n, DD y) {
  const DD value = sinOfNear(n);
  return y.hi < 0 ? -value : value;
}

// Bounds of the relative error of the fast evaluations: the terms in plain doubles weigh
// at most 2^-13.7 of the result, and their roundings make up at most 2^-64 of it; the
// bounds leave a factor 4 over that. The full evaluation is needed only where the value
// lies that near halfway between two doubles: about three calls in a thousand.
constexpr double kSinFastError = 0x1p-62;
constexpr double kCosFastError = 0x1p-62;
// The quotient's: its terms' and the fast division's.
constexpr double kTanFastError = kSinFastError + kCosFastError + 0x1p-90;

// atan(num / den) for 0 <= num <= den: with c = j/64 near the quotient,
// atan c + atan v, v = (num - c den) / (den + c num), |v| <= 2^-7 (about): one division,
// and v's series past v in plain doubles (the first term left out, v^11/11, is below
// 2^-73 of v).
DD arcTangentFast(DD num, DD den) {
  const auto j = static_cast<std::size_t>(num.hi / den.hi * kPoints + 0.5);
  DD v;
  if (j == 0) {
    v = divideFast(num, den);
  } else {
    const DD c{static_cast<double>(j) / kPoints, 0};
    v = divideFast(num - den * c, den + num * c);
  }
  const double v2 = v.hi * v.hi;
  const double rest = v.hi * v2 * (-1.0 / 3 + v2 * (1.0 / 5 + v2 * (-1.0 / 7 + v2 * (1.0 / 9))));
  const DD& a = tables().arcTangent[j];
  const DD head = twoSum(a.hi, v.hi);
  return fastTwoSum(head.hi, head.lo + (a.lo + (v.lo + rest)));
}

// The terms in plain doubles weigh at most 2^-15.6 of the result, their roundings at most
// 2^-65; pi/2 or pi minus the angle, both larger than it, keep its relative error.
constexpr double kArcTangentFastError = 0x1p-62;

// The double nearest an angle: `transform` (the identity, or pi minus) applied to the
// arc tangent of num / den (both >= 0), by the fast evaluation where its rounding is
// certain. The smaller over the larger, and pi/2 minus its arc tangent where num is the
// larger.
template <class Transform>
double angleOf(DD num, DD den, Transform transform) {
  const bool inverted = num.hi > den.hi;
  if (inverted) std::swap(num, den);
  const auto finish = [&](DD a) { return transform(inverted ? kPiOver2 - a : a); };
  double result;
  if (roundsSafely(finish(arcTangentFast(num, den)), kArcTangentFastError, result)) return result;
  return rounded(finish(arcTangentOf(num / den)));
}

// sqrt(1 - a^2) for 0 <= a <= 1, from the exact 1 - a and 1 + a.
DD cofactor(double a) { return sqrt(twoSum(1, -a) * twoSum(1, a)); }

}  // namespace

namespace {

// sin y (or cos y, `cosineOf`) for the reduced argument: the fast evaluation where its
// rounding is certain, the full one otherwise.
double sinOrCos(DD y, const NearPoint& n, bool cosineOf) {
  double result;
  if (cosineOf ? roundsSafely(cosOfNear(n), kCosFastError, result)
               : roundsSafely(sinFast(n, y), kSinFastError, result))
    return result;
  return rounded(cosineOf ? cosTaylor(y) : sinTaylor(y));
}

// The reduction of the last argument, and its point: the calculations take two or three
// functions of one angle in a row (its sine, then its tangent), which share it.
struct Reduction {
  double x;
  Reduced r;
  NearPoint n;
};

const Reduction& reduction(double x) {
  thread_local Reduction last{std::numeric_limits<double>::quiet_NaN(), {}, {}};
  if (x != last.x) {
    last.r = reduce(x);
    last.n = nearPoint(last.r.y);
    last.x = x;
  }
  return last;
}

}  // namespace

double sine(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  if (std::fabs(x) > kLargest) return std::sin(x);
  const Reduction& reduced = reduction(x);
  const Reduced& r = reduced.r;
  const double value = sinOrCos(r.y, reduced.n, r.quadrant % 2 == 1);
  return r.quadrant >= 2 ? -value : value;
}

double cosine(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return 1;
  if (std::fabs(x) > kLargest) return std::cos(x);
  const Reduction& reduced = reduction(x);
  const Reduced& r = reduced.r;
  const double value = sinOrCos(r.y, reduced.n, r.quadrant % 2 == 0);
  return r.quadrant == 1 || r.quadrant == 2 ? -value : value;
}

double tangent(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  if (std::fabs(x) > kLargest) return std::tan(x);
  const Reduction& reduced = reduction(x);
  const Reduced& r = reduced.r;
  const NearPoint& n = reduced.n;
  const bool even = r.quadrant % 2 == 0;
  const DD sFast = sinFast(n, r.y);
  const DD cFast = cosOfNear(n);
  double result;
  if (roundsSafely(even ? divideFast(sFast, cFast) : -divideFast(cFast, sFast), kTanFastError,
                   result))
    return result;
  const DD s = sinTaylor(r.y);
  const DD c = cosTaylor(r.y);
  return rounded(even ? s / c : -(c / s));
}

double arcTangent(double x) {
  if (std::isnan(x) || std::fabs(x) < kTiny) return x;
  // Beyond 2^60, pi/2 - 1/x rounds to the double nearest pi/2.
  if (std::fabs(x) > 0x1p60) return std::copysign(kPiOver2Hi, x);
  const double angle = angleOf(DD{std::fabs(x), 0}, DD{1, 0}, [](DD a) { return a; });
  return std::copysign(angle, x);
}

double arcSine(double x) {
  if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  const double a = std::fabs(x);
  const double angle = a == 1 ? kPiOver2Hi : angleOf(DD{a, 0}, cofactor(a), [](DD b) { return b; });
  return std::copysign(angle, x);
}

double arcCosine(double x) {
  if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<double>::quiet_NaN();
  if (x == 1) return 0;
  if (x == -1) return kPi.hi;
  // pi/2 - x: the next term, x^3/6, is far below an ulp of pi/2.
  if (std::fabs(x) < kTiny) return rounded(kPiOver2 - DD{x, 0});
  const double a = std::fabs(x);
  const bool obtuse = x < 0;
  return angleOf(cofactor(a), DD{a, 0}, [obtuse](DD b) { return obtuse ? kPi - b : b; });
}

// The two evaluations the functions above choose between, both taken: the functions'
// steps repeated, with the same reduction (its cache included). Repeated rather than
// shared, so that the functions compile as they did without these (shared steps changed
// the compiler's inlining of the fast paths); the test of the paths checks that each
// function returns the double its two evaluations give.
namespace paths {
namespace {

Value value(DD a) { return {a.hi, a.lo}; }

Evaluations evaluations(DD fast, double fastError, DD full) {
  Evaluations e{value(fast), fastError, false, 0, value(full)};
  e.certain = roundsSafely(fast, fastError, e.rounded);
  return e;
}

// sinOrCos's.
Evaluations sinOrCosEvaluations(const Reduction& reduced, bool cosineOf) {
  const DD y = reduced.r.y;
  return cosineOf ? evaluations(cosOfNear(reduced.n), kCosFastError, cosTaylor(y))
                  : evaluations(sinFast(reduced.n, y), kSinFastError, sinTaylor(y));
}

// angleOf's.
template <class Transform>
Evaluations angleEvaluations(DD num, DD den, Transform transform) {
  const bool inverted = num.hi > den.hi;
  if (inverted) std::swap(num, den);
  const auto finish = [&](DD a) { return transform(inverted ? kPiOver2 - a : a); };
  return evaluations(finish(arcTangentFast(num, den)), kArcTangentFastError,
                     finish(arcTangentOf(num / den)));
}

}  // namespace

Evaluations evaluate(Function f, double x) {
  const double a = std::fabs(x);
  switch (f) {
    case Function::sine: {
      const Reduction& reduced = reduction(x);
      return sinOrCosEvaluations(reduced, reduced.r.quadrant % 2 == 1);
    }
    case Function::cosine: {
      const Reduction& reduced = reduction(x);
      return sinOrCosEvaluations(reduced, reduced.r.quadrant % 2 == 0);
    }
    case Function::tangent: {
      const Reduction& reduced = reduction(x);
      const Reduced& r = reduced.r;
      const bool even = r.quadrant % 2 == 0;
      const DD sFast = sinFast(reduced.n, r.y);
      const DD cFast = cosOfNear(reduced.n);
      const DD s = sinTaylor(r.y);
      const DD c = cosTaylor(r.y);
      return evaluations(even ? divideFast(sFast, cFast) : -divideFast(cFast, sFast), kTanFastError,
                         even ? s / c : -(c / s));
    }
    case Function::arcSine:
      return angleEvaluations(DD{a, 0}, cofactor(a), [](DD b) { return b; });
    case Function::arcCosine: {
      const bool obtuse = x < 0;
      return angleEvaluations(cofactor(a), DD{a, 0},
                              [obtuse](DD b) { return obtuse ? kPi - b : b; });
    }
    case Function::arcTangent:
      return angleEvaluations(DD{a, 0}, DD{1, 0}, [](DD b) { return b; });
  }
  return {};
}

}  // namespace paths

}  // namespace ampelora::fp
