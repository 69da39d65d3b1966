// SPDX-License-Identifier: GPL-3.0-or-later
// The two evaluations behind each function of trig.h, for the tests: the fast one, whose
// double is taken where its error bound leaves only one double within reach, and the
// full one taken everywhere else. Both give the value the function rounds, which is its
// result or its negation (the sine's and cosine's quadrant sign and the odd functions'
// sign are set after rounding).
#pragma once

namespace ampelora::fp::paths {

enum class Function { sine, cosine, tangent, arcSine, arcCosine, arcTangent };

// A double-double: the unevaluated sum hi + lo.
struct Value {
  double hi;
  double lo;
};

struct Evaluations {
  Value fast;
  double fastError;  // the bound of the fast evaluation's relative error
  bool certain;      // every value within that bound of `fast` rounds to `rounded`
  double rounded;    // the fast evaluation's double, where certain
  Value full;        // within about 2^-100 of the value
};

// Both evaluations of f at x. x is finite and nonzero, with |x| at most 2^20 for the
// sine, cosine and tangent, below 1 for the arc sine and cosine and at most 2^60 for the
// arc tangent: the range where the functions of trig.h evaluate.
Evaluations evaluate(Function f, double x);

}  // namespace ampelora::fp::paths
