// SPDX-License-Identifier: GPL-3.0-or-later
// The logic's view of the Qt window: ampelora::Window carried out on the widgets. It
// only gets and sets; user actions reach the logic through MainWindow.
#pragma once

#include <array>
#include <functional>

#include "window/window.h"

// Adapts a table of widget pointers to the interface the logic calls. The table and a box callback
// are handed over at construction; from then on field, group, radio and item calls go to the
// widgets, and messages and errors go to the callback. The object owns none of the widgets, so
// they must outlive its use.
class QAction;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;

// Each array is indexed by the numeric value of its enumeration, so the filling order matters.
// Slots start out null and are dereferenced without a check.
struct WindowControls {
  std::array<QLineEdit*, ampelora::kFieldCount> fields{};
  std::array<QGroupBox*, ampelora::kGroupCount> groups{};
  std::array<QRadioButton*, ampelora::kRadioCount> radios{};
  std::array<QAction*, ampelora::kItemCount> items{};
  QMenu* configurationMenu = nullptr;
};

class WidgetWindow : public ampelora::Window {
 public:
  // Shows a box and returns once it is closed.
  using ShowBox = std::function<void(bool error, std::string_view text)>;

  // The table is copied: pointers filled into the caller's struct afterwards are not seen here.
  WidgetWindow(const WindowControls& controls, ShowBox showBox)
      : c_(controls), showBox_(std::move(showBox)) {}

  std::string text(ampelora::Field f) const override;
  void setText(ampelora::Field f, std::string_view text) override;
  bool readOnly(ampelora::Field f) const override;
  // Blocks the user's typing only; setText still writes to a read-only field.
  void setReadOnly(ampelora::Field f, bool readOnly) override;
  ampelora::Rgb background(ampelora::Field f) const override;
  void setBackground(ampelora::Field f, ampelora::Rgb colour) override;
  ampelora::Rgb foreground(ampelora::Field f) const override;
  void setForeground(ampelora::Field f, ampelora::Rgb colour) override;
  bool visible(ampelora::Field f) const override;
  void setVisible(ampelora::Field f, bool visible) override;
  bool enabled(ampelora::Field f) const override;
  void setEnabled(ampelora::Field f, bool enabled) override;

  bool enabled(ampelora::Group g) const override;
  void setEnabled(ampelora::Group g, bool enabled) override;

  bool checked(ampelora::Radio r) const override;
  void setChecked(ampelora::Radio r, bool checked) override;
  bool enabled(ampelora::Radio r) const override;
  void setEnabled(ampelora::Radio r, bool enabled) override;
  bool visible(ampelora::Radio r) const override;
  void setVisible(ampelora::Radio r, bool visible) override;

  bool checked(ampelora::Item i) const override;
  void setChecked(ampelora::Item i, bool checked) override;
  // Takes a place in the configuration menu, not an Item's number.
  ampelora::Item configurationItem(int position) const override;

  // Both kinds of box share one callback and differ only in its flag. The logic waits here until
  // the box is closed; an empty callback would throw std::bad_function_call.
  void showMessage(std::string_view text) override { showBox_(false, text); }
  void showError(std::string_view text) override { showBox_(true, text); }

  char decimalSeparator() const override;

 private:
  WindowControls c_;
  ShowBox showBox_;
};
