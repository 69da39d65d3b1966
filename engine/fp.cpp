/*
 * Raises a fault kind as a FloatingPointFault exception, ending the calculation under way.
 */
#include "fp.h"

namespace ampelora::fp {

void fault(FaultKind kind) { throw FloatingPointFault(kind); }

}  // namespace ampelora::fp
