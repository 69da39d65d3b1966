#include "modes.h"

namespace ampelora {
namespace {

constexpr Field kFactorFields[] = {Field::PHI, Field::K, Field::SIN, Field::TAN};

// Makes the field of the chosen power-factor form the one writable field, in the
// input colours, and empties all four.
void setPowerFactorMode(Window& w, Field input) {
  for (Field f : kFactorFields) w.setText(f, "");
  for (Field f : kFactorFields) w.setReadOnly(f, f != input);
  for (Field f : kFactorFields) w.setForeground(f, f == input ? clBlue : clRed);
  for (Field f : kFactorFields) w.setBackground(f, f == input ? clYellow : clWhite);
}

// Makes one voltage field the typed one; both are emptied.
void setVoltageMode(Window& w, Field input, Field other) {
  w.setText(Field::V, "");
  w.setText(Field::U, "");
  w.setReadOnly(input, false);
  w.setReadOnly(other, true);
  w.setForeground(other, clRed);
  w.setForeground(input, clBlue);
  w.setBackground(other, clWhite);
  w.setBackground(input, clYellow);
}

// After a regime change: both voltages emptied, white backgrounds, and the yellow
// one for EditV when the voltage is an input of the configuration.
void resetVoltageFields(Window& w) {
  w.setText(Field::V, "");
  w.setText(Field::U, "");
  w.setBackground(Field::U, clWhite);
  w.setBackground(Field::V, clWhite);
  if (w.enabled(Group::V)) {
    w.setBackground(Field::V, clYellow);
    w.setBackground(Field::U, clWhite);
  }
}

}  // namespace

void RadioButtonPHIClick(Window& w) { setPowerFactorMode(w, Field::PHI); }
void RadioButtonCOSClick(Window& w) { setPowerFactorMode(w, Field::K); }
void RadioButtonSINClick(Window& w) { setPowerFactorMode(w, Field::SIN); }
void RadioButtonTANClick(Window& w) { setPowerFactorMode(w, Field::TAN); }

void RadioButtonVClick(Window& w) { setVoltageMode(w, Field::V, Field::U); }
void RadioButtonUClick(Window& w) { setVoltageMode(w, Field::U, Field::V); }

void monophas1Click(Window& w) {
  if (w.checked(Item::monophas1)) return;
  w.setEnabled(Radio::U, false);
  w.setChecked(Radio::U, false);
  w.setChecked(Radio::V, true);  // runs RadioButtonVClick when U was the mode
  w.setChecked(Item::triphas1, false);
  w.setChecked(Item::monophas1, true);
  w.setVisible(Radio::U, false);
  w.setVisible(Field::U, false);
  resetVoltageFields(w);
}

void triphas1Click(Window& w) {
  if (!w.checked(Item::monophas1)) return;
  w.setEnabled(Radio::U, true);
  w.setChecked(Item::triphas1, true);
  w.setChecked(Item::monophas1, false);
  w.setVisible(Radio::U, true);
  w.setVisible(Field::U, true);
  resetVoltageFields(w);
}

}  // namespace ampelora
