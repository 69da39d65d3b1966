// SPDX-License-Identifier: GPL-3.0-or-later
// The active and apparent powers from the reactive power and the power factor:
// P = Q / tan phi, S = P / k (or sqrt(P x P + Q x Q) from a typed tangent). The angle
// is always placed so that sin phi has the sign of Q.
#include <cmath>

#include "fields.h"
#include "numbers/fp.h"
#include "power_factor.h"
#include "refusals.h"
#include "solvers.h"

namespace ampelora {

using fp::Wide;

namespace {

// A right angle on the side of Q: no active power, S the magnitude of Q.
void rightAngle(Store& s) {
  s.K = 0;
  s.P = 0;
  s.S = std::abs(s.Q);
}

// P = Q / tan phi, then S = P / k with the stored P.
void powersFromTangent(Store& s) {
  s.P = fp::toDouble(fp::div(s.Q, s.TanPhi));
  s.S = fp::toDouble(fp::div(s.P, s.K));
}

// The results in the order of the angle, sine and tangent modes; the tangent is shown
// as "+Inf" or "-Inf" after the sign of Q at a right angle.
void writeResults(Window& w, const Store& s, bool right) {
  writeField(w, Field::P, s.P);
  writeField(w, Field::S, s.S);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeTangent(w, right, s.TanPhi, s.Q);
  writeField(w, Field::PHI, s.Phi);
}

// Each mode reads its form of the power factor and either refuses it (returning
// false) or computes and writes its results.

bool fromAngle(Window& w, Store& s) {
  s.Phi = readField(w, Field::PHI);
  const double phi = s.Phi;
  if (std::abs(phi) >= 360) return refuse(w, refusal::kPhiWithinTurn);
  if (phi == 0 || phi == 180 || phi == -180) return refuse(w, refusal::kPhiNotFlat);
  const bool lowerHalf = (phi >= 180 && phi <= 360) || (phi >= -180 && phi <= 0);
  const bool upperHalf = (phi >= 0 && phi <= 180) || (phi >= -360 && phi <= -180);
  if (s.Q > 0 && lowerHalf) return refuse(w, refusal::kPhiUpperHalf);
  if (s.Q < 0 && upperHalf) return refuse(w, refusal::kPhiLowerHalf);
  s.SinPhi = fp::sinDeg(phi);
  s.K = fp::cosDeg(phi);
  s.TanPhi = fp::tanDeg(phi);
  const bool right =
      (s.Q > 0 && (phi == 90 || phi == -270)) || (s.Q < 0 && (phi == -90 || phi == 270));
  if (right) {
    s.SinPhi = s.Q > 0 ? 1 : -1;
    rightAngle(s);
  } else {
    powersFromTangent(s);
  }
  writeResults(w, s, right);
  return true;
}

bool fromCosine(Window& w, Store& s) {
  s.K = readField(w, Field::K);
  if (std::abs(s.K) >= 1) return refuse(w, refusal::kKBelow1);
  s.Phi = fp::acosDeg(s.K);
  if (s.Q < 0) s.Phi = -s.Phi;
  s.SinPhi = fp::sinDeg(s.Phi);
  const bool right = s.K == 0;
  if (right) {
    s.P = 0;
    s.S = std::abs(s.Q);
  } else {
    s.TanPhi = tangentOfCosineAngle(s.Phi, s.SinPhi, s.K);
    powersFromTangent(s);
  }
  writeTangent(w, right, s.TanPhi, s.Q);
  writeField(w, Field::P, s.P);
  writeField(w, Field::S, s.S);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
  return true;
}

bool fromSine(Window& w, Store& s) {
  s.SinPhi = readField(w, Field::SIN);
  if (std::abs(s.SinPhi) > 1) return refuse(w, refusal::kSinWithin1);
  if (s.SinPhi == 0) return refuse(w, refusal::kSinNonZero);
  if (s.Q > 0 && s.SinPhi < 0) return refuse(w, refusal::kSinPositive);
  if (s.Q < 0 && s.SinPhi > 0) return refuse(w, refusal::kSinNegative);
  const bool right = std::abs(s.SinPhi) == 1;
  if (right) {
    s.Phi = s.SinPhi > 0 ? 90 : -90;
    rightAngle(s);
  } else {
    s.Phi = fp::asinDeg(s.SinPhi);
    s.K = fp::cosDeg(s.Phi);
    s.TanPhi = fp::tanDeg(s.Phi);
    powersFromTangent(s);
  }
  writeResults(w, s, right);
  return true;
}

bool fromTangent(Window& w, Store& s) {
  s.TanPhi = readField(w, Field::TAN);
  if (s.TanPhi == 0) return refuse(w, refusal::kTanNonZero);
  // The arc tangent lies between -90 and 90 degrees; half a turn, in degrees, brings
  // it to the side of Q.
  s.Phi = fp::atanDeg(s.TanPhi);
  if (s.Q >= 0 && s.TanPhi < 0) s.Phi = fp::toDouble(Wide{s.Phi} + 180);
  if (s.Q <= 0 && s.TanPhi > 0) s.Phi = fp::toDouble(Wide{s.Phi} - 180);
  s.K = fp::cosDeg(s.Phi);
  s.SinPhi = fp::sinDeg(s.Phi);
  s.P = fp::toDouble(fp::div(s.Q, s.TanPhi));
  s.S = fp::sqrtOfSquares(Wide{s.P} * s.P + Wide{s.Q} * s.Q);
  writeResults(w, s, false);
  return true;
}

}  // namespace

bool SolveQk(Window& w, Store& s) {
  s.Q = readField(w, Field::Q);
  if (s.Q == 0) return refuse(w, refusal::kQNonZero);
  // Every writable form runs in turn, each reading its field as the one before left it.
  if (isInput(w, Field::PHI) && !fromAngle(w, s)) return false;
  if (isInput(w, Field::K) && !fromCosine(w, s)) return false;
  if (isInput(w, Field::SIN) && !fromSine(w, s)) return false;
  if (isInput(w, Field::TAN) && !fromTangent(w, s)) return false;
  return true;
}

}  // namespace ampelora
