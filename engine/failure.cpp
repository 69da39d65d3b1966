// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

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
  // Reached only for a value outside the enumerators.
  return "";
}

ConversionError::ConversionError(Field field, const std::string& text)
    : CalculationError("'" + text + "' n'est pas une valeur en virgule flottante correcte"),
      field_(field) {}

FloatingPointFault::FloatingPointFault(FaultKind kind)
    : CalculationError(faultMessage(kind)), kind_(kind) {}

std::string errorBoxText(const std::string& message) {
  // The cast matters for accented letters: their UTF-8 bytes exceed 127 and would compare as
  // negative where char is signed, losing the full stop. A message already ending in '.' is
  // unchanged.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace ampelora
