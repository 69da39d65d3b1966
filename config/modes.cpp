// SPDX-License-Identifier: GPL-3.0-or-later
#include "modes.h"

#include "input_forms.h"

namespace ampelora {
namespace {

// Makes the field of the chosen power-factor form the one writable field, in the
// input colours, and empties all four.
void typePowerFactorIn(Window& w, Field input) {
  for (const InputForm& form : kFactorForms) w.setText(form.field, "");
  for (const InputForm& form : kFactorForms) w.setReadOnly(form.field, form.field != input);
  for (const InputForm& form : kFactorForms) setFieldColours(w, form.field, form.field == input);
}

// Makes one voltage field the typed one; both are emptied.
void typeVoltageIn(Window& w, Field input, Field other) {
  w.setText(Field::V, "");
  w.setText(Field::U, "");
  w.setReadOnly(input, false);
  w.setReadOnly(other, true);
  setFieldColours(w, other, false);
  setFieldColours(w, input, true);
}

// After a regime change: both voltages emptied, white backgrounds, and the yellow
// one for EditV when the voltage is an input of the configuration.
void resetVoltageFields(Window& w) {
  w.setText(Field::V, "");
  w.setText(Field::U, "");
  // Backgrounds only: the foregrounds stay as they were.
  w.setBackground(Field::U, kOutputColours.background);
  w.setBackground(Field::V, kOutputColours.background);
  if (w.enabled(Group::V)) {
    w.setBackground(Field::V, kInputColours.background);
    w.setBackground(Field::U, kOutputColours.background);
  }
}

}  // namespace

void setPowerFactorMode(Window& w, Radio form) { typePowerFactorIn(w, typedField(form)); }

void setVoltageMode(Window& w, Radio form) {
  if (form == Radio::U)
    typeVoltageIn(w, Field::U, Field::V);
  else
    typeVoltageIn(w, Field::V, Field::U);
}

void chooseSinglePhase(Window& w) {
  if (w.checked(Item::SinglePhase)) return;
  w.setEnabled(Radio::U, false);
  w.setChecked(Radio::U, false);
  w.setChecked(Radio::V, true);  // runs setVoltageMode when U was the mode
  w.setChecked(Item::ThreePhase, false);
  w.setChecked(Item::SinglePhase, true);
  w.setVisible(Radio::U, false);
  w.setVisible(Field::U, false);
  resetVoltageFields(w);
}

void chooseThreePhase(Window& w) {
  if (!w.checked(Item::SinglePhase)) return;
  w.setEnabled(Radio::U, true);
  w.setChecked(Item::ThreePhase, true);
  w.setChecked(Item::SinglePhase, false);
  w.setVisible(Radio::U, true);
  w.setVisible(Field::U, true);
  resetVoltageFields(w);
}

}  // namespace ampelora
