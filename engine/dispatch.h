// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calculer" handler: runs the solvers of the checked configuration.
#pragma once

#include "store.h"
#include "window.h"

namespace ampelora {

// Runs the row of every checked configuration item, in menu order. A refusal by a
// row's first solver ends the calculation; a conversion error or a floating-point
// fault ends it too and is shown in the error box.
void calculate(Window& w, Store& s);

}  // namespace ampelora
