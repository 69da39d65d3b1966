// The "Calculer" handler: runs the solvers of the checked configuration.
#pragma once

#include "store.h"
#include "window.h"

namespace ampelora {

using Solver = bool (*)(Window&, Store&);

// The solvers of each configuration, by position in the "Configuration" menu; the
// second is null where one solver does the whole calculation.
struct DispatchRow {
  Solver first;
  Solver second;
};

const DispatchRow& dispatchRow(int position);

// Runs the row of every checked configuration item, in menu order. A refusal by a
// row's first solver ends the calculation; a conversion error or a floating-point
// fault ends it too and is shown in the error box.
void ButtonOKClick(Window& w, Store& s);

}  // namespace ampelora
