// SPDX-License-Identifier: GPL-3.0-or-later
// Power-factor correction: the capacitor bank that brings a load's power factor up to
// a target, from the calculated active and reactive powers; the bank as bought (whole
// steps, capacitors rated for another voltage) and the load once corrected.
#pragma once

#include <optional>

namespace ampelora {

struct CorrectionTarget {
  double k = 1;           // target power factor, 0 < k <= 1
  double frequency = 50;  // Hz, > 0
};

// How the bank is bought.
struct Purchase {
  std::optional<double> step;          // var: the bank is bought in whole steps of this
  std::optional<double> ratedVoltage;  // V: the capacitors' rated voltage
};

struct Load {
  double P = 0, Q = 0;      // W, var
  std::optional<double> V;  // simple voltage, V
  std::optional<double> U;  // composed voltage, V (three-phase only)
  bool singlePhase = false;
};

struct Bank {
  bool needed = false;  // false: the load meets the target, is capacitive or P <= 0
  double Qc = 0;        // var
  // Farads. Single-phase: C. Three-phase, per phase: C_star across V, C_delta across U.
  // Each is present only when its voltage is known; 0 when no bank is needed.
  std::optional<double> C, Cstar, Cdelta;
  // With a rated voltage and the network's voltage known: the rating Qc (Un / U)^2, in
  // var at the rated voltage. (The capacitance is the same at either voltage.)
  std::optional<double> Qrated;
  // With a step: the bank bought, the need (Qc, or Qrated when there is one) rounded up
  // to whole steps, in var at the voltage the need is given at.
  std::optional<double> Qstep;
  // The load with the bank bought connected: its power factor, apparent power and, when
  // the voltage is known, line current. Absent where P and Q are both 0.
  std::optional<double> kAfter, Safter, Iafter;
  // Its reactive power, Q less the bank bought (var; negative when the steps overshoot
  // into capacitive), beside Safter: the corrected triangle's vertical side.
  std::optional<double> Qafter;
  // A capacitance or current beyond the doubles (the voltage's square underflows): the
  // calculation's floating-point overflow.
  bool overflow = false;
};

// Qc = P (tan phi - tan phi_target), tan phi = Q / P; C = Qc / (2 pi f V^2) in
// single-phase, Qc / (3 2 pi f V^2) in star and Qc / (3 2 pi f U^2) in delta.
Bank correction(const Load& load, const CorrectionTarget& target, const Purchase& purchase = {});

}  // namespace ampelora
