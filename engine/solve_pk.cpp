#include "solvers.h"

namespace ampelora {

bool SolvePk(Window&, Store&) { return true; }  // placeholder, being written

}  // namespace ampelora
