// SPDX-License-Identifier: GPL-3.0-or-later
#include "fields.h"

#include "failure.h"
#include "numbers/numtext.h"

namespace ampelora {

double readField(const Window& w, Field f) {
  const std::string text = w.text(f);
  const ReadResult r = readNumber(text, w.decimalSeparator());
  switch (r.status) {
    case ReadStatus::Ok:
      return r.value;
    case ReadStatus::Overflow:
      // This fault carries no field, so calculate() returns its kind alone, whereas the
      // ConversionError below names f.
      throw FloatingPointFault(FaultKind::Overflow);
    case ReadStatus::ConversionError:
      break;
  }
  throw ConversionError(f, text);
}

void writeField(Window& w, Field f, double value) {
  // Uses the separator readField expects, because a row's second solver reads back what the first
  // one wrote.
  w.setText(f, formatNumber(value, w.decimalSeparator()));
}

void writeText(Window& w, Field f, std::string_view text) { w.setText(f, text); }

void showMessage(Window& w, std::string_view text) { w.showMessage(text); }

}  // namespace ampelora
