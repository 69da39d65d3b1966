// The two colour pairs of the quantity fields: input (blue on yellow) for the fields
// the user fills, output (red on white) for all others.
#pragma once

#include "engine/window.h"

namespace ampelora {

inline void setInputColours(Window& w, Field f) {
  w.setBackground(f, clYellow);
  w.setForeground(f, clBlue);
}

inline void setOutputColours(Window& w, Field f) {
  w.setBackground(f, clWhite);
  w.setForeground(f, clRed);
}

}  // namespace ampelora
