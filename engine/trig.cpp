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

// sqrt(1 - a^2) for 0 <= a <= 1, from the exact 1 - a and 1 + a.
DD cofactor(double a) { return sqrt(twoSum(1, -a) * twoSum(1, a)); }

}  // namespace

double sine(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  if (std::fabs(x) > kLargest) return std::sin(x);
  const Reduced r = reduce(x);
  switch (r.quadrant) {
    case 0:
      return rounded(sinTaylor(r.y));
    case 1:
      return rounded(cosTaylor(r.y));
    case 2:
      return -rounded(sinTaylor(r.y));
    default:
      return -rounded(cosTaylor(r.y));
  }
}

double cosine(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0) return 1;
  if (std::fabs(x) > kLargest) return std::cos(x);
  const Reduced r = reduce(x);
  switch (r.quadrant) {
    case 0:
      return rounded(cosTaylor(r.y));
    case 1:
      return -rounded(sinTaylor(r.y));
    case 2:
      return -rounded(cosTaylor(r.y));
    default:
      return rounded(sinTaylor(r.y));
  }
}

double tangent(double x) {
  if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  if (std::fabs(x) > kLargest) return std::tan(x);
  const Reduced r = reduce(x);
  const DD s = sinTaylor(r.y);
  const DD c = cosTaylor(r.y);
  return rounded(r.quadrant % 2 == 0 ? s / c : -(c / s));
}

double arcTangent(double x) {
  if (std::isnan(x) || std::fabs(x) < kTiny) return x;
  // Beyond 2^60, pi/2 - 1/x rounds to the double nearest pi/2.
  if (std::fabs(x) > 0x1p60) return std::copysign(kPiOver2Hi, x);
  const double angle = rounded(arcTangentOf(DD{std::fabs(x), 0}));
  return std::copysign(angle, x);
}

double arcSine(double x) {
  if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<double>::quiet_NaN();
  if (std::fabs(x) < kTiny) return x;
  const double a = std::fabs(x);
  const double angle = a == 1 ? kPiOver2Hi : rounded(arcTangentOf(DD{a, 0} / cofactor(a)));
  return std::copysign(angle, x);
}

double arcCosine(double x) {
  if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<double>::quiet_NaN();
  if (x == 1) return 0;
  if (x == -1) return kPi.hi;
  // pi/2 - x: the next term, x^3/6, is far below an ulp of pi/2.
  if (std::fabs(x) < kTiny) return rounded(kPiOver2 - DD{x, 0});
  const double a = std::fabs(x);
  const DD angle = arcTangentOf(cofactor(a) / DD{a, 0});
  return rounded(x > 0 ? angle : kPi - angle);
}

}  // namespace ampelora::fp
