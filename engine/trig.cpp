// SPDX-License-Identifier: GPL-3.0-or-later
#include "trig.h"

#include <array>
#include <cmath>
#include <limits>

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

// The same to about 2^-65 of the result, for the fast path: the first terms in
// double-double arithmetic, the rest in plain doubles.
DD sinFast(DD y) {
  const auto& f = coefficients().inverseFactorial;
  const DD square = y * y;
  const double y2 = square.hi;
  double tail = f[23].hi;
  for (int n = 21; n >= 7; n -= 2) tail = tail * -y2 + f[static_cast<std::size_t>(n)].hi;
  const DD cube = square * y;
  const DD fifth = cube * square;
  const DD head = y + cube * -f[3] + fifth * f[5];
  return head - DD{fifth.hi * y2 * tail, 0};
}

DD cosFast(DD y) {
  const auto& f = coefficients().inverseFactorial;
  const DD square = y * y;
  const double y2 = square.hi;
  double tail = f[24].hi;
  for (int n = 22; n >= 8; n -= 2) tail = tail * -y2 + f[static_cast<std::size_t>(n)].hi;
  const DD fourth = square * square;
  const DD sixth = fourth * square;
  const DD head = DD{1, 0} + square * -f[2] + fourth * f[4] + sixth * -f[6];
  return head + DD{sixth.hi * y2 * tail, 0};
}

// Bounds of the relative error of the fast evaluations, with a margin: the terms left to
// plain doubles weigh at most 2^-14.2 (sine) and 2^-17.6 (cosine) of the result, each
// rounded to 2^-52 of itself a few times over. The full evaluation is needed only where
// the value lies that near halfway between two doubles: for a few calls in ten thousand.
constexpr double kSinFastError = 0x1p-63;
constexpr double kCosFastError = 0x1p-66;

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

Reduced reduce(double x) {
  const double k = std::nearbyint(x * (1 / kPiOver2Hi));
  DD y = DD{x, 0} - twoProduct(k, kPiOver2Hi);
  y = y - twoProduct(k, kPiOver2Mid);
  y = y - DD{k * kPiOver2Lo, 0};
  const int quadrant = static_cast<int>(std::fmod(k, 4.0));
  return {quadrant < 0 ? quadrant + 4 : quadrant, y};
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

// The same to about 2^-61 of the result, for the fast path: one halving step (then
// t <= tan(pi/8)), the first three terms of the series in double-double arithmetic and
// the rest, at most 2^-10.4 of the result, in plain doubles.
DD arcTangentFast(DD t) {
  const bool inverted = t.hi > 1;
  if (inverted) t = DD{1, 0} / t;
  t = t / (DD{1, 0} + sqrt(DD{1, 0} + t * t));
  const auto& c = coefficients().inverseOdd;
  const DD square = t * t;
  const double t2 = square.hi;
  double tail = c[kArcTangentTerms - 1].hi;
  for (int n = kArcTangentTerms - 2; n >= 3; --n)
    tail = tail * -t2 + c[static_cast<std::size_t>(n)].hi;
  const DD cube = square * t;
  const DD fifth = cube * square;
  const DD head = t + cube * -c[1] + fifth * c[2];
  DD angle = (head - DD{fifth.hi * t2 * tail, 0}) * DD{2, 0};
  if (inverted) angle = kPiOver2 - angle;
  return angle;
}

constexpr double kArcTangentFastError = 0x1p-59;

// The double nearest an angle: `transform` (the identity, or pi minus) applied to the
// arc tangent of num / den (both >= 0), by the fast evaluation where its rounding is
// certain. One division: the smaller over the larger, and pi/2 minus its arc tangent
// where num is the larger.
template <class Transform>
double angleOf(DD num, DD den, Transform transform) {
  const bool inverted = num.hi > den.hi;
  const DD t = inverted ? den / num : num / den;
  const auto finish = [&](DD a) { return transform(inverted ? kPiOver2 - a : a); };
  double result;
  if (roundsSafely(finish(arcTangentFast(t)), kArcTangentFastError, result)) return result;
  return rounded(finish(arcTangentOf(t)));
}

// sqrt(1 - a^2) for 0 <= a <= 1, from the exact 1 - a and 1 + a.
DD cofactor(double a) { return sqrt(twoSum(1, -a) * twoSum(1, a)); }

}  // namespace

namespace {

// sin y (or cos y, `cosineOf`) for the reduced argument: the fast evaluation where its
// rounding is certain, the full one otherwise.
double sinOrCos(DD y, bool cosineOf) {
  double result;
  if (cosineOf ? roundsSafely(cosFast(y), kCosFastError, result)
               : roundsSafely(sinFast(y), kSinFastError, result))
    return result;
  return rounded(cosineOf ? cosTaylor(y) : sinTaylor(y));
}

}  // namespace

double sine(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  if (std::fabs(x) > kLargest) return std::sin(x);
  const Reduced r = reduce(x);
  const double value = sinOrCos(r.y, r.quadrant % 2 == 1);
  return r.quadrant >= 2 ? -value : value;
}

double cosine(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return 1;
  if (std::fabs(x) > kLargest) return std::cos(x);
  const Reduced r = reduce(x);
  const double value = sinOrCos(r.y, r.quadrant % 2 == 0);
  return r.quadrant == 1 || r.quadrant == 2 ? -value : value;
}

double tangent(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  if (std::fabs(x) > kLargest) return std::tan(x);
  const Reduced r = reduce(x);
  const bool even = r.quadrant % 2 == 0;
  // The quotient's relative error is at most the sum of its terms' and the division's.
  const DD sFast = sinFast(r.y);
  const DD cFast = cosFast(r.y);
  double result;
  if (roundsSafely(even ? sFast / cFast : -(cFast / sFast), 2 * kSinFastError, result))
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

}  // namespace ampelora::fp
