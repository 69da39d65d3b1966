// SPDX-License-Identifier: GPL-3.0-or-later
// The power-factor input mode, the regime and the voltage input mode.
#pragma once

#include "window/window.h"

namespace ampelora {

// Power-factor input mode, run when one of the four buttons of the power-factor group
// becomes the checked one: the field of that form becomes the one writable field, in
// the input colours; all four fields are emptied.
void setPowerFactorMode(Window& w, Radio form);

// Voltage input mode, run when "V (volts)" or "U (volts)" becomes the checked one: the
// field of that voltage becomes the writable one, in the input colours; both emptied.
void setVoltageMode(Window& w, Radio form);

// Regime: single-phase (V alone, U hidden) or three-phase. Choosing the current regime
// changes nothing.
void chooseSinglePhase(Window& w);
void chooseThreePhase(Window& w);

}  // namespace ampelora
