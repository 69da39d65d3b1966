// SPDX-License-Identifier: GPL-3.0-or-later
#include "calculation.h"

namespace ampelora {

// Runs one calculation on the window and gathers the outcome, failure, texts and stored values
// before passing P and Q to correction() when a bank is asked for.
Calculation runCalculation(HeadlessWindow& w, const HeadlessWindow::Request& request, bool values,
                           const std::optional<BankRequest>& bank) {
  Calculation c;
  c.outcome = w.calculate(request);
  c.singlePhase = request.singlePhase;
  // Any outcome but Ok means a box was shown, so front() exists; the message views that box's
  // string and ends with it.
  if (!c.ok()) c.message = w.boxes().front().text;
  if (const std::optional<CalculationFailure>& failure = w.failure()) {
    c.unreadable = failure->unreadable;
    c.fault = failure->fault;
  }
  for (const Field f : kAllFields) {
    const auto i = static_cast<std::size_t>(f);
    c.texts[i] = w.shown(f);
    if (values || bank) c.values[i] = w.value(f);
  }
  const std::optional<double> p = c.value(Field::P), q = c.value(Field::Q);
  if (bank && c.ok() && p && q)
    c.bank = correction({*p, *q, c.value(Field::V), c.value(Field::U), c.singlePhase}, bank->target,
                        bank->purchase);
  return c;
}

}  // namespace ampelora
