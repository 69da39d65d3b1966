// SPDX-License-Identifier: GPL-3.0-or-later
#include "configuration.h"

#include "input_forms.h"

namespace ampelora {

void configure(Window& w, int position) {
  // at() throws on a position outside the table, before the window is touched.
  const Configuration& row = kConfigurations.at(position);

  // Everything is first switched off and only the known quantities are switched on again below, so
  // nothing remains from the previous configuration.
  for (Group g : {Group::P, Group::Q, Group::S, Group::PHI, Group::I, Group::V})
    w.setEnabled(g, false);

  for (Field f : {Field::P, Field::Q, Field::S, Field::I}) setFieldColours(w, f, false);
  w.setEnabled(Field::I, false);

  if (!row.v) {
    setFieldColours(w, Field::U, false);
    setFieldColours(w, Field::V, false);
  }

  for (const InputForm& form : kFactorForms) setFieldColours(w, form.field, false);

  // The checked radio button decides which of the four forms gets the input colours; the choice
  // itself is left as it was.
  if (row.k) {
    for (const InputForm& mode : kFactorForms) {
      if (!w.checked(mode.radio)) continue;
      for (const InputForm& form : kFactorForms) {
        if (form.field == mode.field)
          setFieldColours(w, form.field, true);
        else
          setFieldColours(w, form.field, false);
      }
    }
  }

  if (row.v) {
    if (w.checked(Radio::V)) {
      setFieldColours(w, Field::U, false);
      setFieldColours(w, Field::V, true);
    }
    if (w.checked(Radio::U)) {
      setFieldColours(w, Field::V, false);
      setFieldColours(w, Field::U, true);
    }
  }

  // Clearing every item first leaves exactly one checked, which matters because calculate() runs
  // the row of each checked item.
  for (int p = 0; p < kConfigurationCount; ++p) w.setChecked(w.configurationItem(p), false);
  w.setChecked(w.configurationItem(position), true);

  if (row.p) setFieldColours(w, Field::P, true);
  if (row.q) setFieldColours(w, Field::Q, true);
  if (row.s) setFieldColours(w, Field::S, true);
  if (row.i) {
    setFieldColours(w, Field::I, true);
    w.setEnabled(Field::I, true);
  }

  if (row.p) w.setEnabled(Group::P, true);
  if (row.q) w.setEnabled(Group::Q, true);
  if (row.s) w.setEnabled(Group::S, true);
  if (row.k) w.setEnabled(Group::PHI, true);
  if (row.i) w.setEnabled(Group::I, true);
  if (row.v) w.setEnabled(Group::V, true);

  // Old inputs and results are dropped even when the current configuration is chosen again.
  for (Field f : kEmptyingOrder) w.setText(f, "");
}

}  // namespace ampelora
