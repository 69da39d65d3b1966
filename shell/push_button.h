// SPDX-License-Identifier: GPL-3.0-or-later
// A push button that Enter and Return press when it has the focus, as on the classic
// desktop. Qt's button reacts to them only as a dialog's default button; Space and the
// mouse press it as before.
#pragma once

#include <QPushButton>

class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
