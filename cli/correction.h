// SPDX-License-Identifier: GPL-3.0-or-later
// Power-factor correction: the capacitor bank that brings a load's power factor up to
// a target, from the calculated active and reactive powers.
#pragma once

#include <optional>

namespace ampelora::cli {

struct CorrectionTarget {
  double k = 1;           // target power factor, 0 < k <= 1
  double frequency = 50;  // Hz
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
};

// Qc = P (tan phi - tan phi_target), tan phi = Q / P; C = Qc / (2 pi f V^2) in
// single-phase, Qc / (3 2 pi f V^2) in star and Qc / (3 2 pi f U^2) in delta.
Bank correction(const Load& load, const CorrectionTarget& target);

}  // namespace ampelora::cli
