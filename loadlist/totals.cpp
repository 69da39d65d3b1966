// SPDX-License-Identifier: GPL-3.0-or-later
#include "totals.h"

#include <cmath>

namespace ampelora::loadlist {

// Adds one row's weighted powers, then compares its voltage and regime with those of the first
// row. The first mismatch or missing voltage clears sameVoltage for good and its reason is kept,
// while P and Q go on adding up.
void Totals::add(long line, bool rowSinglePhase, double ku, std::optional<double> p,
                 std::optional<double> q, std::optional<double> v) {
  P += p.value_or(0) * ku;
  Q += q.value_or(0) * ku;
  if (!sameVoltage) return;
  if (!v) {
    sameVoltage = false;
    noVoltage = "la ligne " + std::to_string(line) + " ne donne pas la tension";
  } else if (!haveVoltage) {
    haveVoltage = true;
    singlePhase = rowSinglePhase;
    voltage = *v;
    firstVoltageLine = line;
  } else if (singlePhase != rowSinglePhase) {
    sameVoltage = false;
    noVoltage = "régimes différents (lignes " + std::to_string(firstVoltageLine) + " et " +
                std::to_string(line) + ")";
  } else if (std::abs(*v - voltage) > 1e-9 * std::abs(voltage)) {
    // The tolerance is relative to the first row's voltage: at 400 V, a difference above 4e-7 V
    // counts.
    sameVoltage = false;
    noVoltage = "tensions différentes (lignes " + std::to_string(firstVoltageLine) + " et " +
                std::to_string(line) + ")";
  }
}

}  // namespace ampelora::loadlist
