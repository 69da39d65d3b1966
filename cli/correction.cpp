// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction.h"

#include <cmath>
#include <numbers>

namespace ampelora::cli {

Bank correction(const Load& load, const CorrectionTarget& target) {
  Bank bank;
  // Nothing to correct for a load that gives active power back or is capacitive; one
  // already at or above the target needs no bank either. Then Qc and C are 0.
  if (load.P > 0 && load.Q > 0) {
    const double targetTan = std::sqrt(1 - target.k * target.k) / target.k;
    const double qc = load.Q - load.P * targetTan;  // = P (Q / P - tan phi_target)
    if (qc > 0) {
      bank.needed = true;
      bank.Qc = qc;
    }
  }
  const double qc = bank.Qc;
  const double omega = 2 * std::numbers::pi * target.frequency;
  const auto capacitance = [&](double power, double voltage) {
    return power / (omega * voltage * voltage);
  };
  if (load.singlePhase) {
    if (load.V && *load.V > 0) bank.C = capacitance(qc, *load.V);
  } else {
    if (load.V && *load.V > 0) bank.Cstar = capacitance(qc / 3, *load.V);
    if (load.U && *load.U > 0) bank.Cdelta = capacitance(qc / 3, *load.U);
  }
  return bank;
}

}  // namespace ampelora::cli
