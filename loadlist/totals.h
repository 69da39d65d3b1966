// SPDX-License-Identifier: GPL-3.0-or-later
// The sums behind a load list's total row: ΣP and ΣQ of the ok rows, each times its
// ku, and the supply voltage while every ok row gives the same one.
#pragma once

#include <optional>
#include <string>

namespace ampelora::loadlist {

struct Totals {
  double P = 0, Q = 0;
  long okRows = 0, otherRows = 0;
  long firstOther = 0;  // the line of the first row left out
  // The supply voltage, while every ok row gives the same.
  bool haveVoltage = false, sameVoltage = true, singlePhase = false;
  double voltage = 0;     // V in single-phase, U in three-phase
  std::string noVoltage;  // why there is no current
  long firstVoltageLine = 0;

  // Adds an ok row of line `line`: its P and Q times ku, and its voltage (V in
  // single-phase, U in three-phase), if it gives one.
  void add(long line, bool rowSinglePhase, double ku, std::optional<double> p,
           std::optional<double> q, std::optional<double> v);
};

}  // namespace ampelora::loadlist
