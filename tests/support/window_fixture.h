// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the real window share: the window itself, its controls found by
// object name, and showing it as the active window.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <QStringList>
#include <memory>

#include "shell/main_window.h"

namespace ampelora::testing {

class WindowFixture {
 protected:
  // A new window in its initial state, not shown.
  void createWindow() { window_ = std::make_unique<MainWindow>(); }
  void destroyWindow() { window_.reset(); }

  // Shows the window and waits until it is the active one.
  void showActive();

  // The control or menu item of that object name; the test ends if there is none.
  template <class T = QWidget>
  T* control(const QString& name) const {
    for (T* found : window_->findChildren<T*>(name)) {
      if constexpr (std::is_same_v<T, QObject>) {
        // A menu and its menu-bar action may share a name: the widget or the item.
        if (!found->isWidgetType() && qobject_cast<QAction*>(found) == nullptr) continue;
      }
      return found;
    }
    qFatal("no control %s", qPrintable(name));
  }
  QLineEdit* field(const QString& name) const { return control<QLineEdit>(name); }

  // The texts of the ten quantity fields, in the order of the window interface.
  QStringList fieldTexts() const;

  std::unique_ptr<MainWindow> window_;
};

}  // namespace ampelora::testing
