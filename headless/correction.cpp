// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction.h"

#include <cmath>
#include <numbers>

#include "numbers/fp.h"

namespace ampelora {

Bank correction(const Load& load, const CorrectionTarget& target, const Purchase& purchase) {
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
  const auto capacitance = [&](double power, double voltage) -> double {
    if (power == 0) return 0;  // no bank, whatever the voltage
    const double denominator = omega * voltage * voltage;
    const double c = denominator > 0 ? power / denominator : 0;
    if (denominator == 0 || !std::isfinite(c)) bank.overflow = true;
    return c;
  };
  if (load.singlePhase) {
    if (load.V && *load.V > 0) bank.C = capacitance(qc, *load.V);
  } else {
    if (load.V && *load.V > 0) bank.Cstar = capacitance(qc / 3, *load.V);
    if (load.U && *load.U > 0) bank.Cdelta = capacitance(qc / 3, *load.U);
  }

  // The network voltage the bank is connected across: V in single-phase, U in
  // three-phase (from V when only V is known).
  std::optional<double> network;
  if (load.singlePhase && load.V && *load.V > 0) network = *load.V;
  if (!load.singlePhase && load.U && *load.U > 0) network = *load.U;
  if (!load.singlePhase && !network && load.V && *load.V > 0)
    network = *load.V * std::numbers::sqrt3;

  // The bank bought: the rating at Un is Qc (Un / U)^2; steps are of the rating bought.
  double installed = qc;  // var delivered on the network
  double scale = 1;       // rating over delivered power
  if (purchase.ratedVoltage && network) {
    scale = (*purchase.ratedVoltage / *network) * (*purchase.ratedVoltage / *network);
    bank.Qrated = qc * scale;
    if (!std::isfinite(*bank.Qrated) || !(scale > 0)) {  // a ratio beyond the doubles
      bank.overflow = true;
      scale = 1;
    }
  }
  if (purchase.step) {
    const double need = qc * scale;
    // A need within rounding of a whole number of steps takes that number.
    const double steps = need > 0 ? std::ceil(need / *purchase.step * (1 - 1e-12)) : 0;
    bank.Qstep = steps * *purchase.step;
    installed = *bank.Qstep / scale;
  }

  // The apparent power once corrected: the root of the squares taken in the extended
  // format, where they cannot overflow, as the solvers take it; the native and the
  // WebAssembly builds then agree to the bit, which the C libraries' hypot do not.
  const double d = load.Q - installed;
  const double s = static_cast<double>(fp::sqrtWide(fp::Wide{load.P} * load.P + fp::Wide{d} * d));
  if (s > 0 && std::isfinite(s)) {
    bank.kAfter = load.P / s;
    bank.Safter = s;
    bank.Qafter = d;
    if (load.singlePhase && load.V && *load.V > 0) bank.Iafter = s / *load.V;
    if (!load.singlePhase && load.V && *load.V > 0) bank.Iafter = s / (3 * *load.V);
    if (!load.singlePhase && !load.V && load.U && *load.U > 0)
      bank.Iafter = s / (std::numbers::sqrt3 * *load.U);
    if (bank.Iafter && !std::isfinite(*bank.Iafter)) bank.overflow = true;
  }
  return bank;
}

}  // namespace ampelora
