// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces the solvers share for the power factor.
#pragma once

#include "store.h"
#include "window/window.h"

namespace ampelora {

// The power-factor form typed by the user: the first writable one of EditPHI, EditK,
// EditSIN, EditTAN.
inline bool isInput(const Window& w, Field f) { return !w.readOnly(f); }

// Writes the tangent, or "+Inf"/"-Inf" after the sign of `sign` when the tangent is
// infinite.
void writeTangent(Window& w, bool infinite, double tangent, double sign);

// The tangent of an angle derived from k by the arc cosine. Where |k| is so small that
// the angle in degrees rounds to exactly 90, the tangent of the rounded angle has
// neither the size nor the sign that k gives it: sin / k is taken instead.
double tangentOfCosineAngle(double phi, double sinPhi, double k);

// The angle of a sine in the left half-plane when `left`: pi minus the arc sine,
// formed in radians, then turned into degrees.
double angleOfSine(double sine, bool left);

// The angle of a tangent, moved into the left half-plane when `left`: the arc tangent
// plus pi, formed in radians, then turned into degrees.
double angleOfTangent(double tangent, bool left);

}  // namespace ampelora
