// SPDX-License-Identifier: GPL-3.0-or-later
// The power triangle from the active power and the power factor: Q = P x tan phi,
// S = sqrt(P x P + Q x Q). The sign of P chooses the half-plane of the angle.
#include <cmath>

#include "fields.h"
#include "numbers/fp.h"
#include "power_factor.h"
#include "refusals.h"
#include "solvers.h"

namespace ampelora {

using fp::Wide;

namespace {

// Each mode reads its form of the power factor, refuses it (returning false) or
// derives the three other forms into the store.

bool fromAngle(Window& w, Store& s) {
  s.Phi = readField(w, Field::PHI);
  if (std::abs(s.Phi) >= 360) return refuse(w, refusal::kPhiWithinTurn);
  s.SinPhi = fp::sinDeg(s.Phi);
  if (std::abs(s.Phi) == 90 || std::abs(s.Phi) == 270) return refuse(w, refusal::kPhiNot90);
  s.K = fp::cosDeg(s.Phi);
  if (s.K <= 0 && s.P > 0) return refuse(w, refusal::kPhiRightHalf);
  if (s.K >= 0 && s.P < 0) return refuse(w, refusal::kPhiLeftHalf);
  s.TanPhi = fp::tanDeg(s.Phi);
  return true;
}

bool fromCosine(Window& w, Store& s) {
  s.K = readField(w, Field::K);
  if (std::abs(s.K) > 1) return refuse(w, refusal::kKBelow1);
  if (s.K <= 0 && s.P > 0) return refuse(w, refusal::kKPositive);
  if (s.K >= 0 && s.P < 0) return refuse(w, refusal::kKNegative);
  s.Phi = fp::acosDeg(s.K);
  s.SinPhi = fp::sinDeg(s.Phi);
  s.TanPhi = tangentOfCosineAngle(s.Phi, s.SinPhi, s.K);
  return true;
}

bool fromSine(Window& w, Store& s) {
  s.SinPhi = readField(w, Field::SIN);
  if (std::abs(s.SinPhi) >= 1) return refuse(w, refusal::kSinWithin1);
  s.Phi = angleOfSine(s.SinPhi, s.P < 0);
  s.K = fp::cosDeg(s.Phi);
  s.TanPhi = fp::tanDeg(s.Phi);
  return true;
}

void fromTangent(Window& w, Store& s) {
  s.TanPhi = readField(w, Field::TAN);
  s.Phi = angleOfTangent(s.TanPhi, s.P < 0);
  s.K = fp::cosDeg(s.Phi);
  s.SinPhi = fp::sinDeg(s.Phi);
}

}  // namespace

bool SolvePk(Window& w, Store& s) {
  s.P = readField(w, Field::P);
  if (s.P == 0) return refuse(w, refusal::kPNonZero);
  // Every writable form runs in turn; the last one decides the power factor.
  if (isInput(w, Field::PHI) && !fromAngle(w, s)) return false;
  if (isInput(w, Field::K) && !fromCosine(w, s)) return false;
  if (isInput(w, Field::SIN) && !fromSine(w, s)) return false;
  if (isInput(w, Field::TAN)) fromTangent(w, s);

  s.Q = fp::toDouble(Wide{s.P} * s.TanPhi);
  s.S = fp::sqrtOfSquares(Wide{s.P} * s.P + Wide{s.Q} * s.Q);

  writeField(w, Field::Q, s.Q);
  writeField(w, Field::S, s.S);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::TAN, s.TanPhi);
  writeField(w, Field::PHI, s.Phi);
  return true;
}

}  // namespace ampelora
