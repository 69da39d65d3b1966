// SPDX-License-Identifier: GPL-3.0-or-later
// The field operations the solvers share: read a field as a number, write a value or
// a literal text into a field, show a message.
#pragma once

#include <string_view>

#include "window/window.h"

namespace ampelora {

// Reads the field's text by the reading rule. Throws ConversionError, or
// FloatingPointFault(Overflow) for a number too large for a double.
double readField(const Window& w, Field f);

// Writes the value by the writing rule.
void writeField(Window& w, Field f, double value);

// Writes a literal text ("+Inf", "-Inf" or empty).
void writeText(Window& w, Field f, std::string_view text);

// Shows a refusal in the message box.
void showMessage(Window& w, std::string_view text);

// Shows a refusal and gives false, for a solver to return: `return refuse(w, "...");`.
inline bool refuse(Window& w, std::string_view text) {
  showMessage(w, text);
  return false;
}

}  // namespace ampelora
