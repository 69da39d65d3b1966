// SPDX-License-Identifier: GPL-3.0-or-later
// The apparent power, the line current and the voltage: S = V x I in single-phase,
// S = 3 x V x I and U = sqrt 3 x V in balanced three-phase.
#include <cmath>

#include "fields.h"
#include "numbers/fp.h"
#include "refusals.h"
#include "solvers.h"

namespace ampelora {

using fp::Wide;

namespace {

// The square root of 3 as the square-root routine gives it, a double; it enters
// products and quotients in the extended format and is never stored.
const Wide kSqrt3 = std::sqrt(3.0);

bool singlePhase(const Window& w) { return w.checked(Item::SinglePhase); }

// Reads the typed voltage, V or U after the checked radio button, and derives the
// other one. Both buttons are tested, in that order. Refuses a voltage that is not
// positive, after both values are stored.
bool readVoltage(Window& w, Store& s) {
  if (w.checked(Radio::V)) {
    s.V = readField(w, Field::V);
    s.U = fp::toDouble(kSqrt3 * s.V);
    if (!(s.V > 0)) return refuse(w, refusal::kVoltagePositive);
  }
  if (w.checked(Radio::U)) {
    s.U = readField(w, Field::U);
    s.V = fp::toDouble(fp::div(s.U, kSqrt3));
    if (!(s.U > 0)) return refuse(w, refusal::kVoltagePositive);
  }
  return true;
}

}  // namespace

bool SolveVoltage(Window& w, Store& s) {
  s.I = readField(w, Field::I);
  s.S = readField(w, Field::S);
  if (!(s.I > 0)) return refuse(w, refusal::kCurrentPositive);
  if (singlePhase(w)) {
    s.V = fp::toDouble(fp::div(s.S, s.I));
    writeField(w, Field::V, s.V);
    writeText(w, Field::U, "");
    return true;
  }
  s.V = fp::toDouble(fp::div(s.S, 3 * Wide{s.I}));
  s.U = fp::toDouble(kSqrt3 * s.V);
  writeField(w, Field::V, s.V);
  writeField(w, Field::U, s.U);
  return true;
}

bool SolveCurrent(Window& w, Store& s) {
  s.S = readField(w, Field::S);
  if (!readVoltage(w, s)) return false;
  if (singlePhase(w)) {
    s.I = fp::toDouble(fp::div(s.S, s.V));
    writeField(w, Field::I, s.I);
    return true;
  }
  s.I = fp::toDouble(fp::div(s.S, 3 * Wide{s.V}));
  writeField(w, Field::V, s.V);
  writeField(w, Field::U, s.U);
  writeField(w, Field::I, s.I);
  return true;
}

bool SolveApparent(Window& w, Store& s) {
  s.I = readField(w, Field::I);
  if (!(s.I > 0)) return refuse(w, refusal::kCurrentPositive);
  if (!readVoltage(w, s)) return false;
  if (singlePhase(w)) {
    s.S = fp::toDouble(Wide{s.V} * s.I);
    writeField(w, Field::S, s.S);
    return true;
  }
  s.S = fp::toDouble(3 * Wide{s.V} * s.I);
  writeField(w, Field::S, s.S);
  writeField(w, Field::V, s.V);
  writeField(w, Field::U, s.U);
  return true;
}

}  // namespace ampelora
