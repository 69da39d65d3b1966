// SPDX-License-Identifier: GPL-3.0-or-later
// What ends a calculation: the base of its failures, and the floating-point fault that
// the arithmetic raises (an overflow, a division by zero, an invalid operation).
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

}  // namespace ampelora
