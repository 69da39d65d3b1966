// SPDX-License-Identifier: GPL-3.0-or-later
// Whole calculations through the headless window, for the differential test's module
// (built as the page's window module is, not shipped): a few C functions that Node
// calls through the module. One calculation is: type the known fields'
// texts, calculate with the regime, configuration and input forms, then read what
// each field shows and the boxes shown. Texts are UTF-8; the strings returned stay
// valid until the next calculation.
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "headless/headless_window.h"

namespace {

using ampelora::Field;
using ampelora::HeadlessWindow;
using ampelora::Radio;

struct Bridge {
  HeadlessWindow window;
  std::vector<Field> typedFields;
  std::vector<std::string> typedTexts;
};

Bridge& bridge() {
  static Bridge b;
  return b;
}

bool isField(int field) { return field >= 0 && field < ampelora::kFieldCount; }

}  // namespace

extern "C" {

// The decimal separator typed and written: '.' (the default) or ','.
void ampelora_set_separator(int separator) {
  bridge().window.setDecimalSeparator(static_cast<char>(separator));
}

// Types a text into a field (Field order: P, Q, S, PHI, K, SIN, TAN, I, V, U) for the
// next calculation. Returns 0, or -1 for no such field.
int ampelora_type(int field, const char* text) {
  if (!isField(field) || text == nullptr) return -1;
  bridge().typedFields.push_back(static_cast<Field>(field));
  bridge().typedTexts.emplace_back(text);
  return 0;
}

// Chooses the regime (single-phase when nonzero), the configuration (0 to 20, in menu
// order), the power-factor form (0 angle, 1 cosine, 2 sine, 3 tangent) and the
// voltage form (0 V, 1 U; U only in three-phase), empties the fields, types the texts
// given since the last calculation and presses "Calculer". Returns 0 when results are
// shown, 1 for a refusal (a message box), 2 for the error box, -1 for a request the
// window cannot take.
int ampelora_calculate(int singlePhase, int configuration, int factorForm, int voltageForm) {
  Bridge& b = bridge();
  std::vector<HeadlessWindow::Input> inputs;
  for (std::size_t i = 0; i < b.typedFields.size(); ++i)
    inputs.push_back({b.typedFields[i], b.typedTexts[i]});
  int outcome = -1;
  if (factorForm >= 0 && factorForm <= 3 && voltageForm >= 0 && voltageForm <= 1) {
    HeadlessWindow::Request request;
    request.singlePhase = singlePhase != 0;
    request.configuration = configuration;
    request.factorForm = static_cast<Radio>(static_cast<int>(Radio::PHI) + factorForm);
    request.voltageForm = voltageForm == 0 ? Radio::V : Radio::U;
    request.inputs = inputs;
    try {
      outcome = static_cast<int>(b.window.calculate(request));
    } catch (const std::exception&) {
      outcome = -1;
    }
  }
  b.typedFields.clear();
  b.typedTexts.clear();
  return outcome;
}

// What a field shows, or null for no such field.
const char* ampelora_text(int field) {
  if (!isField(field)) return nullptr;
  return bridge().window.shown(static_cast<Field>(field)).data();
}

// The boxes the last calculation showed, in order: how many, and each one's kind (0
// message, 1 error; -1 for no such box) and text (null for no such box).
int ampelora_box_count() { return static_cast<int>(bridge().window.boxes().size()); }

int ampelora_box_kind(int box) {
  if (box < 0 || box >= ampelora_box_count()) return -1;
  return static_cast<int>(bridge().window.boxes()[static_cast<std::size_t>(box)].kind);
}

const char* ampelora_box_text(int box) {
  if (box < 0 || box >= ampelora_box_count()) return nullptr;
  return bridge().window.boxes()[static_cast<std::size_t>(box)].text.c_str();
}

}  // extern "C"
