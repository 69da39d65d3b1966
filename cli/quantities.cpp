// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantities.h"

#include "headless/headless_window.h"

namespace ampelora::cli {

// Maps quantity names to fields, and a set of fields to the window's configuration and radio
// choices. select() folds the four power-factor forms into one known k and V or U into one known
// voltage, then asks HeadlessWindow which configuration fits; acceptedSets() lists those
// configurations for error messages.
std::optional<Field> fieldNamed(std::string_view name) {
  for (int f = 0; f < kFieldCount; ++f)
    if (name == kNames[f]) return static_cast<Field>(f);
  return std::nullopt;
}

// For P, TAN and U, the forms become TAN and U, and the lookup sees P, k and a voltage as known.
// Two factor forms, or V with U, give no selection.
std::optional<Selection> select(NameSet names) {
  constexpr std::pair<Field, Radio> kFactorForms[] = {{Field::PHI, Radio::PHI},
                                                      {Field::K, Radio::COS},
                                                      {Field::SIN, Radio::SIN},
                                                      {Field::TAN, Radio::TAN}};
  Selection selection;
  int factorForms = 0;
  for (const auto& [field, radio] : kFactorForms) {
    if (names & bit(field)) {
      ++factorForms;
      selection.factorForm = radio;
    }
  }
  const bool v = names & bit(Field::V), u = names & bit(Field::U);
  if (factorForms > 1 || (v && u)) return std::nullopt;
  if (u) selection.voltageForm = Radio::U;

  const KnownQuantities known{(names & bit(Field::P)) != 0, (names & bit(Field::Q)) != 0,
                              (names & bit(Field::S)) != 0, factorForms == 1,
                              (names & bit(Field::I)) != 0, v || u};
  selection.configuration = HeadlessWindow::findConfiguration(known);
  if (selection.configuration < 0) return std::nullopt;
  return selection;
}

// Here k and V stand for any of their forms.
std::string acceptedSets() {
  std::string text;
  for (int c = 0; c < kConfigurationCount; ++c) {
    const KnownQuantities k = HeadlessWindow::known(c);
    text += " ";
    // In the order of the menu's captions: the powers and k first, except for the
    // three configurations that start from I and V.
    const bool currentFirst = k.i && k.v;
    if (currentFirst) text += " I V";
    if (k.p) text += " P";
    if (k.q) text += " Q";
    if (k.s) text += " S";
    if (k.k) text += " k";
    if (!currentFirst && k.i) text += " I";
    if (!currentFirst && k.v) text += " V";
    text += '\n';
  }
  return text;
}

}  // namespace ampelora::cli
