// The power-factor input mode, the regime and the voltage input mode.
#pragma once

#include "engine/window.h"

namespace ampelora {

// Power-factor input mode: the field of the clicked button becomes the one writable
// field, in the input colours; all four fields are emptied.
void RadioButtonPHIClick(Window& w);
void RadioButtonCOSClick(Window& w);
void RadioButtonSINClick(Window& w);
void RadioButtonTANClick(Window& w);

// Voltage input mode: V or U typed.
void RadioButtonVClick(Window& w);
void RadioButtonUClick(Window& w);

// Regime: single-phase or three-phase.
void monophas1Click(Window& w);
void triphas1Click(Window& w);

}  // namespace ampelora
