// SPDX-License-Identifier: GPL-3.0-or-later
// The nine solvers. Each reads its inputs from the fields, then either refuses (shows
// its message, writes no field, returns false) or stores its values and writes its
// results (returns true). A text that is not a number or a floating-point fault
// throws a CalculationError, which ends the whole calculation.
#pragma once

#include "store.h"
#include "window/window.h"

namespace ampelora {

using Solver = bool (*)(Window&, Store&);

// Power pairs.
[[nodiscard]] bool SolvePQ(Window& w, Store& s);
[[nodiscard]] bool SolvePS(Window& w, Store& s);
[[nodiscard]] bool SolveQS(Window& w, Store& s);

// A power and the power factor, typed in the form whose field is writable.
[[nodiscard]] bool SolvePk(Window& w, Store& s);
[[nodiscard]] bool SolveQk(Window& w, Store& s);
[[nodiscard]] bool SolveSk(Window& w, Store& s);

// Current and voltage.
[[nodiscard]] bool SolveVoltage(Window& w, Store& s);
[[nodiscard]] bool SolveCurrent(Window& w, Store& s);
[[nodiscard]] bool SolveApparent(Window& w, Store& s);

}  // namespace ampelora
