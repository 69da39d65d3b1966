// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantities.h"

#include "cell_text.h"
#include "config/input_forms.h"
#include "headless/headless_window.h"

namespace ampelora::loadlist {

// Maps the quantity names to fields, to bit sets and to the window's configurations. fieldNamed()
// compares exactly, case included, and the index found in kNames is the Field's value. select()
// reduces a NameSet to one flag per known quantity plus the form typed for k and V, then asks
// HeadlessWindow which configuration these make. The text functions read the same tables and
// configurations, so the messages stay in step with what select() accepts.
std::optional<Field> fieldNamed(std::string_view name) {
  for (int f = 0; f < kFieldCount; ++f)
    if (name == kNames[f]) return static_cast<Field>(f);
  return std::nullopt;
}

std::string allNames() {
  std::string text;
  for (const char* name : kNames) (text += text.empty() ? "" : " ") += name;
  return text;
}

std::string formNames() {
  const auto list = [](const auto& forms) {
    std::string text;
    for (std::size_t i = 0; i < forms.size(); ++i) {
      if (i > 0) text += i + 1 == forms.size() ? " ou " : ", ";
      text += nameOf(forms[i].field);
    }
    return text;
  };
  return std::string(nameOf(Field::K)) + " : " + list(kFactorForms) + " ; " + nameOf(Field::V) +
         " : " + list(kVoltageForms);
}

std::optional<Selection> select(NameSet names) {
  Selection selection;
  int factorForms = 0, voltageForms = 0;
  for (const InputForm& form : kFactorForms) {
    if (names & bit(form.field)) {
      ++factorForms;
      selection.factorForm = form.radio;
    }
  }
  for (const InputForm& form : kVoltageForms) {
    if (names & bit(form.field)) {
      ++voltageForms;
      selection.voltageForm = form.radio;
    }
  }
  // Known quantities have one flag for k and one for V, so a double entry must be caught here: phi
  // with tan gives factorForms == 2, V with U gives voltageForms == 2, and neither set is a
  // configuration.
  if (factorForms > 1 || voltageForms > 1) return std::nullopt;

  const KnownQuantities known{(names & bit(Field::P)) != 0, (names & bit(Field::Q)) != 0,
                              (names & bit(Field::S)) != 0, factorForms == 1,
                              (names & bit(Field::I)) != 0, voltageForms == 1};
  selection.configuration = HeadlessWindow::findConfiguration(known);
  // A negative index means that no configuration has exactly these quantities; the empty set of
  // names takes this way out too unless the window knows one for it.
  if (selection.configuration < 0) return std::nullopt;
  return selection;
}

std::string acceptedSets() {
  std::string text;
  const auto add = [&text](Field f) { (text += ' ') += nameOf(f); };
  for (int c = 0; c < kConfigurationCount; ++c) {
    const KnownQuantities k = HeadlessWindow::known(c);
    // This blank and the one add() puts before each name make the two-space indent of a line.
    text += " ";
    // In the order of the menu's captions: the powers and k first, except for the
    // three configurations that start from I and V.
    const bool currentFirst = k.i && k.v;
    if (currentFirst) {
      add(Field::I);
      add(Field::V);
    }
    if (k.p) add(Field::P);
    if (k.q) add(Field::Q);
    if (k.s) add(Field::S);
    if (k.k) add(Field::K);
    if (!currentFirst && k.i) add(Field::I);
    if (!currentFirst && k.v) add(Field::V);
    text += '\n';
  }
  return text;
}

std::string acceptedSetsInline() {
  std::string sets = acceptedSets(), out;
  std::size_t start = 0;
  while (start < sets.size()) {
    std::size_t end = sets.find('\n', start);
    if (end == std::string::npos) end = sets.size();
    std::string_view set = trimmed(std::string_view(sets).substr(start, end - start));
    if (!out.empty()) out += ", ";
    out += set;
    // Steps over the newline. Each line of acceptedSets() ends with one, so after the last line
    // start equals sets.size() and the loop stops without an empty entry.
    start = end + 1;
  }
  return out;
}

}  // namespace ampelora::loadlist
