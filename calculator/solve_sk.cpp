// SPDX-License-Identifier: GPL-3.0-or-later
// The active and reactive powers from the apparent power and the power factor:
// P = S x cos phi, Q = S x sin phi. S carries no sign, so the signs of P and Q come
// from the power factor alone.
#include <cmath>

#include "fields.h"
#include "numbers/fp.h"
#include "power_factor.h"
#include "refusals.h"
#include "solvers.h"

namespace ampelora {

using fp::Wide;

namespace {

void powersFromFactor(Store& s) {
  s.Q = fp::toDouble(Wide{s.S} * s.SinPhi);
  s.P = fp::toDouble(Wide{s.S} * s.K);
}

// Each mode reads its form of the power factor and either refuses it (returning
// false) or computes and writes its results; the typed field is left as it is.

bool fromAngle(Window& w, Store& s) {
  s.Phi = readField(w, Field::PHI);
  if (std::abs(s.Phi) >= 360) return refuse(w, refusal::kPhiWithinTurn);
  const bool up = s.Phi == 90 || s.Phi == -270;
  const bool down = s.Phi == -90 || s.Phi == 270;
  if (up || down) {
    s.SinPhi = up ? 1 : -1;
    s.K = 0;
  } else {
    s.SinPhi = fp::sinDeg(s.Phi);
    s.K = fp::cosDeg(s.Phi);
    s.TanPhi = fp::tanDeg(s.Phi);
  }
  powersFromFactor(s);
  writeField(w, Field::P, s.P);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeTangent(w, up || down, s.TanPhi, s.SinPhi);
  writeField(w, Field::Q, s.Q);
  return true;
}

bool fromCosine(Window& w, Store& s) {
  s.K = readField(w, Field::K);
  if (std::abs(s.K) > 1) return refuse(w, refusal::kKBelow1);
  s.Phi = fp::acosDeg(s.K);
  s.SinPhi = fp::sinDeg(s.Phi);
  const bool right = s.K == 0;
  if (right) {
    s.P = 0;
    s.Q = s.S;
  } else {
    s.TanPhi = tangentOfCosineAngle(s.Phi, s.SinPhi, s.K);
    s.P = fp::toDouble(Wide{s.S} * s.K);
    // At 0 and 180 degrees Q is exactly zero, not S times the sine of the rounded pi.
    s.Q = std::abs(s.K) == 1 ? 0 : fp::toDouble(Wide{s.S} * s.SinPhi);
  }
  writeTangent(w, right, s.TanPhi, 1);  // the arc cosine gives 90 degrees, never -90
  writeField(w, Field::P, s.P);
  writeField(w, Field::Q, s.Q);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
  return true;
}

bool fromSine(Window& w, Store& s) {
  s.SinPhi = readField(w, Field::SIN);
  if (std::abs(s.SinPhi) > 1) return refuse(w, refusal::kSinWithin1);
  const bool right = std::abs(s.SinPhi) == 1;
  if (right) {
    s.Phi = s.SinPhi > 0 ? 90 : -90;
    s.K = 0;
    s.P = 0;
    s.Q = s.SinPhi > 0 ? s.S : -s.S;
  } else {
    s.Phi = fp::asinDeg(s.SinPhi);
    s.K = fp::cosDeg(s.Phi);
    s.TanPhi = fp::tanDeg(s.Phi);
    powersFromFactor(s);
  }
  writeField(w, Field::P, s.P);
  writeField(w, Field::Q, s.Q);
  writeField(w, Field::K, s.K);
  writeTangent(w, right, s.TanPhi, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
  return true;
}

void fromTangent(Window& w, Store& s) {
  s.TanPhi = readField(w, Field::TAN);
  s.Phi = fp::atanDeg(s.TanPhi);
  s.K = fp::cosDeg(s.Phi);
  s.SinPhi = fp::sinDeg(s.Phi);
  powersFromFactor(s);
  writeField(w, Field::P, s.P);
  writeField(w, Field::Q, s.Q);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
}

}  // namespace

bool SolveSk(Window& w, Store& s) {
  s.S = readField(w, Field::S);
  if (!(s.S > 0)) return refuse(w, refusal::kSPositive);
  // Every writable form runs in turn, each reading its field as the one before left it.
  if (isInput(w, Field::PHI) && !fromAngle(w, s)) return false;
  if (isInput(w, Field::K) && !fromCosine(w, s)) return false;
  if (isInput(w, Field::SIN) && !fromSine(w, s)) return false;
  if (isInput(w, Field::TAN)) fromTangent(w, s);
  return true;
}

}  // namespace ampelora
