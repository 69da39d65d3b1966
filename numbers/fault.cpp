// SPDX-License-Identifier: GPL-3.0-or-later
#include "fault.h"

namespace ampelora {

const char* faultMessage(FaultKind kind) {
  switch (kind) {
    case FaultKind::DivisionByZero:
      return "Division par zéro en virgule flottante";
    case FaultKind::InvalidOperation:
      return "Opération en virgule flottante incorrecte";
    case FaultKind::Overflow:
      return "Débordement en virgule flottante";
  }
  // Reached only by a value outside the enumerators; never null, since the constructor below makes
  // a std::string from it.
  return "";
}

// The base is initialised before kind_, so the message must come from the parameter.
FloatingPointFault::FloatingPointFault(FaultKind kind)
    : CalculationError(faultMessage(kind)), kind_(kind) {}

}  // namespace ampelora
