#include "solvers.h"

namespace ampelora {

bool SolveSk(Window&, Store&) { return true; }  // placeholder, being written

}  // namespace ampelora
