// SPDX-License-Identifier: GPL-3.0-or-later
// The two failures that end a whole calculation: a text that is not a number, and a
// floating-point fault. Both are shown in the error box by the "Calculer" handler.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "window.h"

namespace ampelora {

class CalculationError : public std::runtime_error {
 public:
  explicit CalculationError(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

  // The whole message. what() ends at the first NUL, and a field's text may hold one.
  const std::string& message() const noexcept { return *message_; }

 private:
  std::shared_ptr<const std::string> message_;  // shared: copying must not throw
};

// A field text that does not follow the reading rule; the message quotes it.
class ConversionError : public CalculationError {
 public:
  ConversionError(Field field, const std::string& text);
  // The field whose text could not be read.
  Field field() const { return field_; }

 private:
  Field field_;
};

enum class FaultKind { DivisionByZero, InvalidOperation, Overflow };

class FloatingPointFault : public CalculationError {
 public:
  explicit FloatingPointFault(FaultKind kind);
  FaultKind kind() const { return kind_; }

 private:
  FaultKind kind_;
};

// The message of a fault, as the error box shows it once errorBoxText() has ended it.
const char* faultMessage(FaultKind kind);

// The error box text for a message: a full stop is added when the last character
// sorts after '.' (a letter does, '!' does not).
std::string errorBoxText(const std::string& message);

// The error box's text of a fault: "Débordement en virgule flottante." for an overflow.
inline std::string faultText(FaultKind kind) { return errorBoxText(faultMessage(kind)); }

}  // namespace ampelora
