// SPDX-License-Identifier: GPL-3.0-or-later
// Floating-point rules of the calculations. Formulas are evaluated in the extended
// format (64-bit significand: long double where that is the x87 format, the same
// format in software elsewhere, extended.h); every value is rounded to double when it
// is stored or handed to a mathematical routine (trig.h, correctly rounded). Faults
// are found by testing each result instead of trapping: an infinite stored value is an
// overflow, a division by zero is tested before it happens, a NaN is an invalid
// operation. Underflow to a subnormal or to zero is not a fault.
#pragma once

#include <cfloat>
#include <cmath>

#include "extended.h"
#include "fault.h"
#include "trig.h"

namespace ampelora::fp {

// The double nearest pi, and the reciprocals used by the angle conversions, held in
// the extended format: 1/180 rounded to 64 bits, and 1/pi as 0.31830988618379068395
// rounds to 64 bits.
inline constexpr double kPi = 3.141592653589793;

#if LDBL_MANT_DIG == 64
// long double is the x87 extended format itself.
using Wide = long double;
inline constexpr Wide kOneOver180 = 0xb.60b60b60b60b60bp-11L;
inline constexpr Wide kOneOverPi = 0xa.2f9836e4e4416f4p-5L;
inline Wide sqrtWide(Wide x) { return std::sqrt(x); }
#else
// Elsewhere the format in software gives the same results.
using Wide = Extended;
inline constexpr Wide kOneOver180 = Extended::fromParts(false, 0xb60b60b60b60b60b, -71);
inline constexpr Wide kOneOverPi = Extended::fromParts(false, 0xa2f9836e4e4416f4, -65);
inline Wide sqrtWide(Wide x) { return sqrt(x); }
#endif

[[noreturn]] void fault(FaultKind kind);

// Rounds a result to double, as when it is stored or passed to a routine.
inline double toDouble(Wide x) {
  const double d = static_cast<double>(x);
  if (std::isnan(d)) fault(FaultKind::InvalidOperation);
  if (std::isinf(d)) fault(FaultKind::Overflow);
  return d;
}

// A quotient: 0/0 is an invalid operation, x/0 a division by zero.
inline Wide div(Wide a, Wide b) {
  if (b == 0) fault(a == 0 ? FaultKind::InvalidOperation : FaultKind::DivisionByZero);
  return a / b;
}

inline double sqrt(double x) {
  if (!(x >= 0)) fault(FaultKind::InvalidOperation);
  return std::sqrt(x);
}

// The square root of a sum (or difference) of squares. The sum is rounded to double
// first, so that one beyond the largest double is an overflow and one that rounds to
// zero gives zero. A sum in the subnormal range keeps its extended value for the root:
// rounded, it would lose the digits that make the root agree with the powers it came
// from, and a sine computed from it could leave [-1, 1].
inline double sqrtOfSquares(Wide sum) {
  const double rounded = toDouble(sum);
  if (rounded > 0 && rounded < DBL_MIN) return static_cast<double>(sqrtWide(sum));
  return sqrt(rounded);
}

// Degrees to radians: times pi, then times 1/180. Radians to degrees: times 180,
// then times 1/pi. The result is rounded to double.
inline double toRadians(double degrees) {
  return toDouble(static_cast<Wide>(degrees) * kPi * kOneOver180);
}
inline double toDegrees(double radians) {
  return toDouble(static_cast<Wide>(radians) * 180 * kOneOverPi);
}

// The trigonometric routines (trig.h) on an angle in degrees, and the inverse routines
// giving degrees.
inline double sinDeg(double degrees) { return sine(toRadians(degrees)); }
inline double cosDeg(double degrees) { return cosine(toRadians(degrees)); }
inline double tanDeg(double degrees) { return tangent(toRadians(degrees)); }
inline double asinDeg(double x) { return toDegrees(arcSine(x)); }
inline double acosDeg(double x) { return toDegrees(arcCosine(x)); }
inline double atanDeg(double x) { return toDegrees(arcTangent(x)); }

}  // namespace ampelora::fp
