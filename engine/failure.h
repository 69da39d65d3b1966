// The two failures that end a whole calculation: a text that is not a number, and a
// floating-point fault. Both are shown in the error box by the "Calculer" handler.
#pragma once

#include <stdexcept>
#include <string>

namespace ampelora {

class CalculationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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
