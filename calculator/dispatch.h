// SPDX-License-Identifier: GPL-3.0-or-later
// The "Calculer" handler: runs the solvers of the checked configuration.
#pragma once

#include <optional>

#include "failure.h"
#include "store.h"
#include "window/window.h"

namespace ampelora {

// What ended a calculation in the error box: the field whose text was not a number, or
// the floating-point fault.
struct CalculationFailure {
  std::optional<Field> unreadable;
  std::optional<FaultKind> fault;
};

// Runs the row of every checked configuration item, in menu order. A refusal by a
// row's first solver ends the calculation; a conversion error or a floating-point
// fault ends it too, is shown in the error box and is returned.
std::optional<CalculationFailure> calculate(Window& w, Store& s);

}  // namespace ampelora
