// SPDX-License-Identifier: GPL-3.0-or-later
// The two failures that end a whole calculation: a text that is not a number, and a
// floating-point fault. Both are shown in the error box by the "Calculer" handler.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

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
  explicit ConversionError(const std::string& text);
};

enum class FaultKind { DivisionByZero, InvalidOperation, Overflow };

class FloatingPointFault : public CalculationError {
 public:
  explicit FloatingPointFault(FaultKind kind);
  FaultKind kind() const { return kind_; }

 private:
  FaultKind kind_;
};

// The error box text for a message: a full stop is added when the last character
// sorts after '.' (a letter does, '!' does not).
std::string errorBoxText(const std::string& message);

}  // namespace ampelora
