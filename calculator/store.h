// SPDX-License-Identifier: GPL-3.0-or-later
// The quantity store: the last value each solver read or computed, rounded to double.
#pragma once

namespace ampelora {

struct Store {
  double P = 0;       // active power, W
  double Q = 0;       // reactive power, var
  double S = 0;       // apparent power, VA
  double Phi = 0;     // phase angle, degrees
  double K = 0;       // power factor, cos phi
  double SinPhi = 0;  // sin phi
  double TanPhi = 0;  // tan phi
  double I = 0;       // line current, A
  double V = 0;       // simple voltage, V
  double U = 0;       // composed voltage, V
};

}  // namespace ampelora
