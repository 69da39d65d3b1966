// SPDX-License-Identifier: GPL-3.0-or-later
// One calculation as data, for every front end to write in its own form (the command
// line's text and JSON, a load list's row, the page): what the window showed after
// "Calculer", read once, and the capacitor bank when asked for.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "correction.h"
#include "headless_window.h"
#include "numbers/fault.h"

namespace ampelora {

struct Calculation {
  using Outcome = HeadlessWindow::Outcome;
  Outcome outcome = Outcome::Ok;
  std::string_view message;         // the first box's text; empty when ok
  std::optional<Field> unreadable;  // the field whose text was not a number
  std::optional<FaultKind> fault;   // the floating-point fault that ended it
  bool singlePhase = false;
  // What each field shows: views into the window, valid until its next calculation.
  std::array<std::string_view, kFieldCount> texts{};
  // The value behind each field (see HeadlessWindow::value()), when asked for.
  std::array<std::optional<double>, kFieldCount> values{};
  // The bank, when asked for and the calculation gave P and Q.
  std::optional<Bank> bank;

  bool ok() const { return outcome == Outcome::Ok; }
  std::string_view text(Field f) const { return texts[static_cast<std::size_t>(f)]; }
  std::optional<double> value(Field f) const { return values[static_cast<std::size_t>(f)]; }
};

// The bank a calculation is asked for: its target and how it is bought.
struct BankRequest {
  CorrectionTarget target;
  Purchase purchase;
};

// Runs the request on the window (HeadlessWindow::calculate()) and reads what it shows.
// With `values` the window must record them (setRecordValues(true)); a bank request
// implies values.
Calculation runCalculation(HeadlessWindow& w, const HeadlessWindow::Request& request,
                           bool values = false,
                           const std::optional<BankRequest>& bank = std::nullopt);

}  // namespace ampelora
