#include "solvers.h"

namespace ampelora {

bool SolveQk(Window&, Store&) { return true; }  // placeholder, being written

}  // namespace ampelora
