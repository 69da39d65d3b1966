#include "solvers.h"

namespace ampelora {

// placeholders, being written
bool SolveVoltage(Window&, Store&) { return true; }
bool SolveCurrent(Window&, Store&) { return true; }
bool SolveApparent(Window&, Store&) { return true; }

}  // namespace ampelora
