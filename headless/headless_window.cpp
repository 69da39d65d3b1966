// SPDX-License-Identifier: GPL-3.0-or-later
#include "headless_window.h"

#include <limits>
#include <stdexcept>

#include "calculator/dispatch.h"
#include "config/configuration.h"
#include "config/handlers.h"
#include "config/input_forms.h"
#include "numbers/numtext.h"
#include "window/control_table.h"

namespace ampelora {
namespace {

// Drives the calculator's handlers with plain arrays in place of a display. calculate() sets the
// regime, the configuration and the input forms through click(), types the inputs, then lets
// pressCalculate() hand this window and store_ to the dispatcher. Results come back through
// setText(), and the boxes recorded by showMessage() and showError() decide the outcome. While
// calculating_ and recordValues_ are both set, setText() also takes the double from store_ through
// storedValue(), and value() prefers it to parsing the text.
double storedValue(const Store& s, Field f) {
  switch (f) {
    case Field::P:
      return s.P;
    case Field::Q:
      return s.Q;
    case Field::S:
      return s.S;
    case Field::PHI:
      return s.Phi;
    case Field::K:
      return s.K;
    case Field::SIN:
      return s.SinPhi;
    case Field::TAN:
      return s.TanPhi;
    case Field::I:
      return s.I;
    case Field::V:
      return s.V;
    case Field::U:
      return s.U;
  }
  return 0;
}

}  // namespace

HeadlessWindow::HeadlessWindow() {
  for (Field f : kAllFields) {
    const controls::ControlRow& row = controls::rowFor(f);
    FieldState& state = edit(f);
    state.text = row.caption;
    state.readOnly = row.state & controls::kReadOnly;
    state.enabled = !(row.state & controls::kDisabled);
    // Fields without kInput keep the output colours FieldState starts with.
    if (row.state & controls::kInput) {
      state.background = kInputColours.background;
      state.foreground = kInputColours.foreground;
    }
  }
  for (int g = 0; g < kGroupCount; ++g)
    groups_[g] = !(controls::rowFor(static_cast<Group>(g)).state & controls::kDisabled);
  for (int r = 0; r < kRadioCount; ++r) {
    const controls::ControlRow& row = controls::rowFor(static_cast<Radio>(r));
    radios_[r].checked = row.state & controls::kChecked;
    radios_[r].enabled = !(row.state & controls::kDisabled);
  }
  // Set without click(), so no handler runs and configured_ stays false: the first calculate()
  // clicks its configuration even if it is already checked here.
  for (Item i : controls::kCheckedItems) items_[index(i)] = true;
}

void HeadlessWindow::setText(Field f, std::string_view text) {
  edit(f).text.assign(text);
  // The store is read at this moment, so a result must be in store_ before its text is set.
  if (calculating_ && recordValues_) {
    written_[index(f)] = storedValue(store_, f);
    wasWritten_[index(f)] = true;
  }
}

void HeadlessWindow::setChecked(Radio r, bool checked) {
  RadioState& button = radios_[index(r)];
  // Unchecking a button, or checking one already checked, runs no handler.
  if (!checked || button.checked) {
    button.checked = checked;
    return;
  }
  // Checking a button unchecks the others of its group box, then runs its handler.
  for (std::size_t i = 0; i < radios_.size(); ++i)
    if (isFactorForm(static_cast<Radio>(i)) == isFactorForm(r)) radios_[i].checked = false;
  button.checked = true;
  radioClicked(*this, r);
}

void HeadlessWindow::showMessage(std::string_view text) {
  boxes_.push_back({ShownBox::Message, std::string(text)});
}

void HeadlessWindow::showError(std::string_view text) {
  boxes_.push_back({ShownBox::Error, std::string(text)});
}

void HeadlessWindow::click(Item i) { menuItemClicked(*this, i); }

void HeadlessWindow::pressCalculate() {
  boxes_.clear();
  // A flag left from the previous run would make value() return an old result for a field that now
  // holds typed text.
  wasWritten_.fill(false);
  calculating_ = true;
  failure_ = ampelora::calculate(*this, store_);
  calculating_ = false;
}

HeadlessWindow::Outcome HeadlessWindow::calculate(const Request& request) {
  // Both checks come before any click, so a rejected request leaves the window unchanged.
  if (request.configuration < 0 || request.configuration >= kConfigurationCount)
    throw std::invalid_argument("no such configuration");
  if (request.singlePhase && request.voltageForm == Radio::U)
    throw std::invalid_argument("U is not typed in single-phase");

  const bool regimeChange = request.singlePhase != checked(Item::SinglePhase);
  if (regimeChange) click(request.singlePhase ? Item::SinglePhase : Item::ThreePhase);

  const KnownQuantities k = known(request.configuration);
  const Item item = configurationItem(request.configuration);
  // A form counts only when the configuration takes its quantity; with k unknown, a different
  // factorForm causes no click.
  const bool factorChange = k.k && !checked(request.factorForm);
  const bool voltageChange = k.v && !checked(request.voltageForm);
  if (!configured_ || regimeChange || factorChange || voltageChange || !checked(item)) {
    // The configuration first: it enables the group boxes whose buttons follow.
    click(item);
    if (factorChange) click(request.factorForm);
    if (voltageChange) click(request.voltageForm);
    configured_ = true;
  } else {
    // The same regime, configuration and forms as the last calculation: choosing the
    // item again would set the arrangement the window already has and empty the ten
    // fields, which is all that is left to do.
    for (Field f : kEmptyingOrder) edit(f).text.clear();
  }

  // Typed with type(), not setText(), so nothing is recorded; if a field is listed twice, the
  // later text wins.
  for (const Input& input : request.inputs) type(input.field, input.text);

  pressCalculate();

  if (boxes_.empty()) return Outcome::Ok;
  return boxes_.front().kind == ShownBox::Message ? Outcome::Refused : Outcome::Error;
}

std::optional<double> HeadlessWindow::value(Field f) const {
  const std::string& text = field(f).text;
  if (text.empty()) return std::nullopt;
  // The infinity texts are matched first and win over a recorded value.
  if (text == "+Inf") return std::numeric_limits<double>::infinity();
  if (text == "-Inf") return -std::numeric_limits<double>::infinity();
  if (wasWritten_[index(f)]) return written_[index(f)];
  // No result was written here, so the text is what was typed; one that cannot be read gives
  // nothing, like an empty field.
  const ReadResult typed = readNumber(text, separator_);
  if (typed.status != ReadStatus::Ok) return std::nullopt;
  return typed.value;
}

KnownQuantities HeadlessWindow::known(int configuration) {
  // A negative position wraps to a huge index, so at() throws for it as it does past the end.
  const Configuration& c = kConfigurations.at(static_cast<std::size_t>(configuration));
  return {c.p, c.q, c.s, c.k, c.i, c.v};
}

// All six flags must match: P and Q alone do not find a configuration that also takes V. The
// item's number serves as the position, the reverse of the cast in configurationItem().
int HeadlessWindow::findConfiguration(const KnownQuantities& k) {
  for (const Configuration& c : kConfigurations) {
    if (c.p == k.p && c.q == k.q && c.s == k.s && c.k == k.k && c.i == k.i && c.v == k.v)
      return static_cast<int>(c.item);
  }
  return -1;
}

}  // namespace ampelora
