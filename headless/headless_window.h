// SPDX-License-Identifier: GPL-3.0-or-later
// A window without a display: the calculator's controls as plain state, driven by the
// same handlers and the same "Calculer" as the Qt window. Programs that calculate
// without showing anything (ampelora-calc) do what a user does, through calculate():
// choose the regime, the configuration and the input forms from the menu and the radio
// buttons, type the known values, press "Calculer", then read the fields and the boxes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/dispatch.h"
#include "calculator/store.h"
#include "window/window.h"

namespace ampelora {

// A message box or an error box as it was shown.
struct ShownBox {
  enum Kind : std::uint8_t { Message, Error } kind;
  std::string text;
  friend bool operator==(const ShownBox&, const ShownBox&) = default;
};

// The quantities a configuration takes as known, by its position in the menu.
struct KnownQuantities {
  bool p, q, s, k, i, v;
};

class HeadlessWindow : public Window {
 public:
  struct FieldState {
    std::string text;
    bool readOnly = false;
    bool visible = true;
    bool enabled = true;
    Rgb background = kOutputColours.background;
    Rgb foreground = kOutputColours.foreground;
  };
  struct RadioState {
    bool checked = false;
    bool enabled = true;
    bool visible = true;
  };

  // The window's initial state, as the control table gives it: (P , Q) checked,
  // three-phase, angle and V modes.
  HeadlessWindow();

  // --- What one calculation is: the user's choices and typing. ---

  struct Input {
    Field field;
    std::string_view text;  // as typed, with the window's decimal separator
  };

  struct Request {
    bool singlePhase = false;
    int configuration = 0;          // position in the "Configuration" menu, 0 to 20
    Radio factorForm = Radio::PHI;  // PHI, COS, SIN or TAN; used when k is known
    Radio voltageForm = Radio::V;   // V or U; used when the voltage is known
    std::span<const Input> inputs;  // the known fields and their texts
  };

  enum class Outcome : std::uint8_t { Ok, Refused, Error };

  // Brings the window into the request's regime, configuration and input forms through
  // the menu and the radio buttons, types the inputs into emptied fields and runs
  // "Calculer". The outcome is the first box shown: none, a message (a refusal) or the
  // error box. Afterwards text() gives what each field shows.
  Outcome calculate(const Request& request);

  // What ended the last calculation in the error box, if anything did: the field whose
  // text was not a number, or the floating-point fault.
  const std::optional<CalculationFailure>& failure() const { return failure_; }

  // The boxes shown since the last calculation began (or clearBoxes()), in order.
  const std::vector<ShownBox>& boxes() const { return boxes_; }
  void clearBoxes() { boxes_.clear(); }

  // The user's typing: the field's text changes, and nothing else happens.
  void type(Field f, std::string_view text) { edit(f).text.assign(text); }

  // The user's clicks, for a front end that shows this window (the browser page): a
  // menu item runs its handler; a radio button changes anything only when unchecked;
  // "Calculer" runs the calculation, its boxes recorded from an empty list. Whether the
  // user can reach the control is the front end's to decide, as a toolkit does.
  void click(Item i);
  void click(Radio r) { setChecked(r, true); }
  void pressCalculate();

  // With recording on, calculate() also keeps the full value behind every field, for
  // value(): the stored double each solver wrote (before its 8-digit text), or the
  // value read from a typed text.
  void setRecordValues(bool on) { recordValues_ = on; }
  // The field's value after the last calculation: nothing for an empty field, an
  // infinity for "+Inf" or "-Inf". Needs recording on.
  std::optional<double> value(Field f) const;

  void setDecimalSeparator(char separator) { separator_ = separator; }

  // The configuration table, for callers that name quantities instead of items.
  static KnownQuantities known(int configuration);
  // The position of the configuration with exactly these known quantities, or -1.
  static int findConfiguration(const KnownQuantities& known);

  // --- Window ---
  std::string text(Field f) const override { return field(f).text; }
  void setText(Field f, std::string_view text) override;
  bool readOnly(Field f) const override { return field(f).readOnly; }
  void setReadOnly(Field f, bool readOnly) override { edit(f).readOnly = readOnly; }
  Rgb background(Field f) const override { return field(f).background; }
  void setBackground(Field f, Rgb colour) override { edit(f).background = colour; }
  Rgb foreground(Field f) const override { return field(f).foreground; }
  void setForeground(Field f, Rgb colour) override { edit(f).foreground = colour; }
  bool visible(Field f) const override { return field(f).visible; }
  void setVisible(Field f, bool visible) override { edit(f).visible = visible; }
  bool enabled(Field f) const override { return field(f).enabled; }
  void setEnabled(Field f, bool enabled) override { edit(f).enabled = enabled; }

  bool enabled(Group g) const override { return groups_[index(g)]; }
  void setEnabled(Group g, bool enabled) override { groups_[index(g)] = enabled; }

  bool checked(Radio r) const override { return radios_[index(r)].checked; }
  void setChecked(Radio r, bool checked) override;
  bool enabled(Radio r) const override { return radios_[index(r)].enabled; }
  void setEnabled(Radio r, bool enabled) override { radios_[index(r)].enabled = enabled; }
  bool visible(Radio r) const override { return radios_[index(r)].visible; }
  void setVisible(Radio r, bool visible) override { radios_[index(r)].visible = visible; }

  bool checked(Item i) const override { return items_[index(i)]; }
  void setChecked(Item i, bool checked) override { items_[index(i)] = checked; }
  Item configurationItem(int position) const override { return static_cast<Item>(position); }

  void showMessage(std::string_view text) override;
  void showError(std::string_view text) override;

  char decimalSeparator() const override { return separator_; }

  // A control's whole state, and every field's.
  const FieldState& field(Field f) const { return fields_[index(f)]; }
  const RadioState& radio(Radio r) const { return radios_[index(r)]; }
  const std::array<FieldState, kFieldCount>& fields() const { return fields_; }

  // What a field shows, without a copy.
  std::string_view shown(Field f) const { return field(f).text; }

 private:
  template <class E>
  static constexpr std::size_t index(E e) {
    return static_cast<std::size_t>(e);
  }
  FieldState& edit(Field f) { return fields_[index(f)]; }

  std::array<FieldState, kFieldCount> fields_{};
  std::array<bool, kGroupCount> groups_{};
  std::array<RadioState, kRadioCount> radios_{};
  std::array<bool, kItemCount> items_{};
  char separator_ = '.';
  std::vector<ShownBox> boxes_;
  std::optional<CalculationFailure> failure_;
  Store store_;
  bool configured_ = false;  // a configuration was chosen from the menu

  bool recordValues_ = false;
  bool calculating_ = false;
  std::array<double, kFieldCount> written_{};  // the stored value behind a result
  std::array<bool, kFieldCount> wasWritten_{};
};

}  // namespace ampelora
