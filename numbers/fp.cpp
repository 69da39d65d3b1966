// SPDX-License-Identifier: GPL-3.0-or-later
#include "fp.h"

namespace ampelora::fp {

void fault(FaultKind kind) { throw FloatingPointFault(kind); }

}  // namespace ampelora::fp
