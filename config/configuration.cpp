// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration.h"

#include "colours.h"
#include "input_forms.h"

namespace ampelora {

void configure(Window& w, int position) {
  const Configuration& row = kConfigurations.at(position);

  for (Group g : {Group::P, Group::Q, Group::S, Group::PHI, Group::I, Group::V})
    w.setEnabled(g, false);

  for (Field f : {Field::P, Field::Q, Field::S, Field::I}) setOutputColours(w, f);
  w.setEnabled(Field::I, false);

  if (!row.v) {
    setOutputColours(w, Field::U);
    setOutputColours(w, Field::V);
  }

  for (const InputForm& form : kFactorForms) setOutputColours(w, form.field);

  if (row.k) {
    for (const InputForm& mode : kFactorForms) {
      if (!w.checked(mode.radio)) continue;
      for (const InputForm& form : kFactorForms) {
        if (form.field == mode.field)
          setInputColours(w, form.field);
        else
          setOutputColours(w, form.field);
      }
    }
  }

  if (row.v) {
    if (w.checked(Radio::V)) {
      setOutputColours(w, Field::U);
      setInputColours(w, Field::V);
    }
    if (w.checked(Radio::U)) {
      setOutputColours(w, Field::V);
      setInputColours(w, Field::U);
    }
  }

  for (int p = 0; p < kConfigurationCount; ++p) w.setChecked(w.configurationItem(p), false);
  w.setChecked(w.configurationItem(position), true);

  if (row.p) setInputColours(w, Field::P);
  if (row.q) setInputColours(w, Field::Q);
  if (row.s) setInputColours(w, Field::S);
  if (row.i) {
    setInputColours(w, Field::I);
    w.setEnabled(Field::I, true);
  }

  if (row.p) w.setEnabled(Group::P, true);
  if (row.q) w.setEnabled(Group::Q, true);
  if (row.s) w.setEnabled(Group::S, true);
  if (row.k) w.setEnabled(Group::PHI, true);
  if (row.i) w.setEnabled(Group::I, true);
  if (row.v) w.setEnabled(Group::V, true);

  for (Field f : kEmptyingOrder) w.setText(f, "");
}

}  // namespace ampelora
