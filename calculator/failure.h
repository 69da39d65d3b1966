// SPDX-License-Identifier: GPL-3.0-or-later
// The two failures that end a whole calculation: a text that is not a number, and a
// floating-point fault. Both are shown in the error box by the "Calculer" handler.
#pragma once

#include <string>

#include "numbers/fault.h"
#include "window/window.h"

namespace ampelora {

// A field text that does not follow the reading rule; the message quotes it.
class ConversionError : public CalculationError {
 public:
  ConversionError(Field field, const std::string& text);
  // The field whose text could not be read.
  Field field() const { return field_; }

 private:
  Field field_;
};

// The error box text for a message: a full stop is added when the last character
// sorts after '.' (a letter does, '!' does not).
std::string errorBoxText(const std::string& message);

// The error box's text of a fault: "Débordement en virgule flottante." for an overflow.
inline std::string faultText(FaultKind kind) { return errorBoxText(faultMessage(kind)); }

}  // namespace ampelora
