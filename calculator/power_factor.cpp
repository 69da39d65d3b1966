// SPDX-License-Identifier: GPL-3.0-or-later
#include "power_factor.h"

#include <cmath>

#include "fields.h"
#include "numbers/fp.h"

namespace ampelora {

void writeTangent(Window& w, bool infinite, double tangent, double sign) {
  // When infinite is set, the tangent argument is ignored, so a caller may pass a stale one.
  if (!infinite)
    writeField(w, Field::TAN, tangent);
  else
    writeText(w, Field::TAN, sign > 0 ? "+Inf" : "-Inf");
}

double tangentOfCosineAngle(double phi, double sinPhi, double k) {
  // For k = 1E-20, phi is 90 and the quotient is about 1E20; k = 0 never reaches this division.
  if (std::abs(phi) == 90 && k != 0) return fp::toDouble(fp::div(sinPhi, k));
  return fp::tanDeg(phi);
}

double angleOfSine(double sine, bool left) {
  if (!left) return fp::asinDeg(sine);
  // A sine of 0.5 gives 180 - 30 = 150 degrees.
  return fp::toDegrees(fp::toDouble(fp::kPi - static_cast<fp::Wide>(fp::arcSine(sine))));
}

double angleOfTangent(double tangent, bool left) {
  if (!left) return fp::atanDeg(tangent);
  // A tangent of -1 gives -45 + 180 = 135 degrees.
  return fp::toDegrees(fp::toDouble(static_cast<fp::Wide>(fp::arcTangent(tangent)) + fp::kPi));
}

}  // namespace ampelora
