// SPDX-License-Identifier: GPL-3.0-or-later
// The power triangle from two of the three powers.
#include "fields.h"
#include "numbers/fp.h"
#include "power_factor.h"
#include "refusals.h"
#include "solvers.h"

namespace ampelora {

using fp::Wide;

bool SolvePQ(Window& w, Store& s) {
  s.P = readField(w, Field::P);
  s.Q = readField(w, Field::Q);
  // One zero power is accepted; two would make S zero and the quotients below 0 / 0.
  if (s.P == 0 && s.Q == 0) return refuse(w, refusal::kPAndQNonZero);
  // P = 3 and Q = 4 give S = 5, k = 0.6 and a sine of 0.8.
  s.S = fp::sqrtOfSquares(Wide{s.P} * s.P + Wide{s.Q} * s.Q);
  s.K = fp::toDouble(fp::div(s.P, s.S));
  s.SinPhi = fp::toDouble(fp::div(s.Q, s.S));
  // With P = 0 the store keeps its earlier TanPhi, which writeTangent then leaves unused.
  if (s.P != 0) s.TanPhi = fp::toDouble(fp::div(s.Q, s.P));
  // The sine alone can't tell 53.13° from 126.87°; a negative P selects the second.
  s.Phi = angleOfSine(s.SinPhi, s.P < 0);

  // SolveVoltage and SolveCurrent read S from this field, so it must be written before they run.
  writeField(w, Field::S, s.S);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeTangent(w, s.P == 0, s.TanPhi, s.Q);
  writeField(w, Field::PHI, s.Phi);
  return true;
}

bool SolvePS(Window& w, Store& s) {
  s.P = readField(w, Field::P);
  // In the IVP row this is the text SolveApparent has just written.
  s.S = readField(w, Field::S);
  if (!(s.S > 0)) return refuse(w, refusal::kSPositive);
  if (std::abs(s.P) > s.S) return refuse(w, refusal::kSAboveP);
  // The check above keeps the difference from going negative. P and S don't fix the sign of Q, and
  // the root gives the non-negative one.
  s.Q = fp::sqrtOfSquares(Wide{s.S} * s.S - Wide{s.P} * s.P);
  s.K = fp::toDouble(fp::div(s.P, s.S));
  s.SinPhi = fp::toDouble(fp::div(s.Q, s.S));
  s.Phi = angleOfSine(s.SinPhi, s.P < 0);
  if (s.P != 0) s.TanPhi = fp::toDouble(fp::div(s.Q, s.P));

  writeField(w, Field::Q, s.Q);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
  writeTangent(w, s.P == 0, s.TanPhi, s.Q);
  return true;
}

bool SolveQS(Window& w, Store& s) {
  s.Q = readField(w, Field::Q);
  s.S = readField(w, Field::S);
  if (!(s.S > 0)) return refuse(w, refusal::kSPositive);
  if (std::abs(s.Q) > s.S) return refuse(w, refusal::kSAboveQ);
  s.P = fp::sqrtOfSquares(Wide{s.S} * s.S - Wide{s.Q} * s.Q);
  s.K = fp::toDouble(fp::div(s.P, s.S));
  s.SinPhi = fp::toDouble(fp::div(s.Q, s.S));
  // P is a non-negative root here, so the angle stays within -90° to 90° and needs no left
  // half-plane case.
  s.Phi = fp::asinDeg(s.SinPhi);
  if (s.P != 0) s.TanPhi = fp::toDouble(fp::div(s.Q, s.P));

  writeField(w, Field::P, s.P);
  writeField(w, Field::K, s.K);
  writeField(w, Field::SIN, s.SinPhi);
  writeField(w, Field::PHI, s.Phi);
  // Q = -S gives P = 0 and shows "-Inf".
  writeTangent(w, s.P == 0, s.TanPhi, s.Q);
  return true;
}

}  // namespace ampelora
