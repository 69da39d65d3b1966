// SPDX-License-Identifier: GPL-3.0-or-later
// What a person does with the window, as input events: mouse clicks delivered to the
// window system's window at a screen position (so a hidden control is not hit, and a
// disabled one, or one inside a disabled group box, ignores the click), and keys
// delivered to whatever has the keyboard focus.
#pragma once

#include <QString>

class QAction;
class QLineEdit;
class QWidget;

namespace ampelora::scenarios {

class UserInput {
 public:
  explicit UserInput(QWidget* window) : window_(window) {}

  // A left click on the control: at its centre, or for a radio button or check box at
  // the centre of the part that takes clicks when the centre lies outside it.
  void click(QWidget* control);

  // Opens the menus that lead to the item, starting in the menu bar, and clicks the
  // item; a hidden or disabled item or menu is not chosen, and menus left open are
  // closed with Escape. Returns false when the item is in no menu of the menu bar.
  bool clickMenuItem(QAction* item);

  // Clicks into the field and, if it then has the keyboard focus, selects all (Ctrl+A)
  // and pastes the text (Ctrl+V), or deletes the selection for an empty text.
  void type(QLineEdit* field, const QString& text);

 private:
  // Brings the window to the front, as the click of a person on it would.
  void activate();

  QWidget* window_;
};

}  // namespace ampelora::scenarios
