// SPDX-License-Identifier: GPL-3.0-or-later
// The two colour pairs of the quantity fields: input (blue on yellow) for the fields
// the user fills, output (red on white) for all others.
#pragma once

#include "window/window.h"

namespace ampelora {

inline void setInputColours(Window& w, Field f) {
  w.setBackground(f, kYellow);
  w.setForeground(f, kBlue);
}

inline void setOutputColours(Window& w, Field f) {
  w.setBackground(f, kWhite);
  w.setForeground(f, kRed);
}

}  // namespace ampelora
