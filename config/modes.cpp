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
  for (const InputForm& form : kFactorForms)
    w.setForeground(form.field, form.field == input ? kBlue : kRed);
  for (const InputForm& form : kFactorForms)
    w.setBackground(form.field, form.field == input ? kYellow : kWhite);
}

// Makes one voltage field the typed one; both are emptied.
void typeVoltageIn(Window& w, Field input, Field other) {
  w.setText(Field::V, "");
  w.setText(Field::U, "");
  w.setReadOnly(input, false);
  w.setReadOnly(other, true);
  w.setForeground(other, kRed);
  w.setForeground(input, kBlue);
  w.setBackground(other, kWhite);
  w.setBackground(input, kYellow);
}

// After a regime change: both voltages emptied, white backgrounds, and the yellow
// one for EditV when the voltage is an input of the configuration.
void resetVoltageFields(Window& w) {
  w.setText(Field::V, "");
  w.setText(Field::U, "");
  w.setBackground(Field::U, kWhite);
  w.setBackground(Field::V, kWhite);
  if (w.enabled(Group::V)) {
    w.setBackground(Field::V, kYellow);
    w.setBackground(Field::U, kWhite);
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
  if (w.checked(Item::monophas1)) return;
  w.setEnabled(Radio::U, false);
  w.setChecked(Radio::U, false);
  w.setChecked(Radio::V, true);  // runs setVoltageMode when U was the mode
  w.setChecked(Item::triphas1, false);
  w.setChecked(Item::monophas1, true);
  w.setVisible(Radio::U, false);
  w.setVisible(Field::U, false);
  resetVoltageFields(w);
}

void chooseThreePhase(Window& w) {
  if (!w.checked(Item::monophas1)) return;
  w.setEnabled(Radio::U, true);
  w.setChecked(Item::triphas1, true);
  w.setChecked(Item::monophas1, false);
  w.setVisible(Radio::U, true);
  w.setVisible(Field::U, true);
  resetVoltageFields(w);
}

}  // namespace ampelora
