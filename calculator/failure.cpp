// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure.h"

namespace ampelora {

ConversionError::ConversionError(Field field, const std::string& text)
    : CalculationError("'" + text + "' n'est pas une valeur en virgule flottante correcte"),
      field_(field) {}

std::string errorBoxText(const std::string& message) {
  // The cast matters for UTF-8: the last byte of an accented letter is above 127 and must compare
  // greater than '.', not as negative.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace ampelora
