// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the calculation logic sees it: the controls it drives and the few
// operations it performs on them, each state readable as well as settable. The Qt window
// implements it, and so does the headless window (plain state, for programs without a
// display and for the tests). Nothing here depends on a toolkit.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "colours.h"

namespace ampelora {

// The ten quantity edit fields.
enum class Field : std::uint8_t { P, Q, S, PHI, K, SIN, TAN, I, V, U };
inline constexpr int kFieldCount = 10;
inline constexpr std::array<Field, kFieldCount> kAllFields{
    Field::P,   Field::Q,   Field::S, Field::PHI, Field::K,
    Field::SIN, Field::TAN, Field::I, Field::V,   Field::U};
// The object names of the controls, in enum order: the scenarios, the tests and
// assistive technologies find the controls by them.
inline constexpr std::array<const char*, kFieldCount> kFieldNames{
    "EditP", "EditQ", "EditS", "EditPHI", "EditK", "EditSIN", "EditTAN", "EditI", "EditV", "EditU"};

// The six quantity group boxes.
enum class Group : std::uint8_t { P, Q, S, PHI, I, V };
inline constexpr int kGroupCount = 6;
inline constexpr std::array<const char*, kGroupCount> kGroupNames{
    "GroupBoxP", "GroupBoxQ", "GroupBoxS", "GroupBoxPHI", "GroupBoxI", "GroupBoxV"};

// The radio buttons: four in the power-factor group, two in the voltage group.
enum class Radio : std::uint8_t { PHI, COS, SIN, TAN, V, U };
inline constexpr int kRadioCount = 6;
inline constexpr std::array<const char*, kRadioCount> kRadioNames{
    "RadioButtonPHI", "RadioButtonCOS", "RadioButtonSIN",
    "RadioButtonTAN", "RadioButtonV",   "RadioButtonU"};

// Menu items. The first 21 are the "Configuration" items in menu order, so an item's
// value is its position; then the two "Régime" items.
// clang-format off
enum class Item : std::uint8_t {
  PQ, PS, Pk, QS, Qk, Sk,
  PQI, PSI, PkI, QSI, QkI, SkI,
  PQV, PSV, PkV, QSV, QkV, SkV,
  IVP, IVQ, IVk,
  SinglePhase, ThreePhase,
};
inline constexpr int kConfigurationCount = 21;
// clang-format on
inline constexpr int kItemCount = 23;
// clang-format off
inline constexpr std::array<const char*, kItemCount> kItemNames{
  "PQ1",  "PS1",  "Pk1",  "QS1",  "Qk1",  "Sk1",
  "PQI1", "PSI1", "PkI1", "QSI1", "QkI1", "SkI1",
  "PQV1", "PSV1", "PkV1", "QSV1", "QkI2", "SkV1",
  "IVP1", "IVQ1", "IVk1",
  "monophas1", "triphas1",
};
// clang-format on

// The object name of a control or menu item.
template <class Control>
constexpr const char* objectName(Control c) {
  const auto i = static_cast<std::size_t>(c);
  if constexpr (std::is_same_v<Control, Field>)
    return kFieldNames[i];
  else if constexpr (std::is_same_v<Control, Group>)
    return kGroupNames[i];
  else if constexpr (std::is_same_v<Control, Radio>)
    return kRadioNames[i];
  else
    return kItemNames[i];
}

class Window {
 public:
  virtual ~Window() = default;

  // Edit fields. Texts are UTF-8. Setting a text raises no event.
  virtual std::string text(Field f) const = 0;
  virtual void setText(Field f, std::string_view text) = 0;
  virtual bool readOnly(Field f) const = 0;
  virtual void setReadOnly(Field f, bool readOnly) = 0;
  virtual Rgb background(Field f) const = 0;
  virtual void setBackground(Field f, Rgb colour) = 0;
  virtual Rgb foreground(Field f) const = 0;
  virtual void setForeground(Field f, Rgb colour) = 0;
  virtual bool visible(Field f) const = 0;
  virtual void setVisible(Field f, bool visible) = 0;
  // The field's own state, whatever its group box's.
  virtual bool enabled(Field f) const = 0;
  virtual void setEnabled(Field f, bool enabled) = 0;

  // Group boxes. A disabled group box keeps the look of its contents, but none of
  // them can be reached by the user.
  virtual bool enabled(Group g) const = 0;
  virtual void setEnabled(Group g, bool enabled) = 0;

  // Radio buttons. Setting true on an unchecked button checks it, unchecks the other
  // buttons of its group box and then runs its click handler; setting true on a
  // checked button, or setting false, only changes the state and runs nothing.
  virtual bool checked(Radio r) const = 0;
  virtual void setChecked(Radio r, bool checked) = 0;
  virtual bool enabled(Radio r) const = 0;
  virtual void setEnabled(Radio r, bool enabled) = 0;
  virtual bool visible(Radio r) const = 0;
  virtual void setVisible(Radio r, bool visible) = 0;

  // Menu items: the check mark, which runs nothing and touches no other item.
  virtual bool checked(Item i) const = 0;
  virtual void setChecked(Item i, bool checked) = 0;
  // The item at a position (0 to 20) of the "Configuration" menu, in menu order.
  virtual Item configurationItem(int position) const = 0;

  // The information box: the text and an "OK" button; returns once it is closed.
  virtual void showMessage(std::string_view text) = 0;
  // The error box: stop icon, the text, an "OK" button; returns once it is closed.
  virtual void showError(std::string_view text) = 0;

  // The decimal separator of the current locale, read at each conversion.
  virtual char decimalSeparator() const = 0;
};

// Gives a quantity field the input or the output colour pair: the one place that sets a
// field's colours.
inline void setFieldColours(Window& w, Field f, bool input) {
  const FieldColours& colours = input ? kInputColours : kOutputColours;
  w.setBackground(f, colours.background);
  w.setForeground(f, colours.foreground);
}

}  // namespace ampelora
