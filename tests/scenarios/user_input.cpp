// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_input.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>
#include <vector>

namespace ampelora::scenarios {
namespace {

// Clicks at a point of a widget through the window system's window that shows it, so
// that the click goes to whatever is at that point on the screen.
void clickAt(QWidget* widget, QPoint local) {
  QWidget* top = widget->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
}

}  // namespace

void UserInput::activate() {
  if (QApplication::activeWindow() == window_) return;
  window_->activateWindow();
  (void)QTest::qWaitForWindowActive(window_, 1000);
}

void UserInput::click(QWidget* control) {
  activate();
  QPoint point = control->rect().center();
  // A radio button or check box takes clicks on its mark and its text only.
  const bool radio = qobject_cast<QRadioButton*>(control) != nullptr;
  if (radio || qobject_cast<QCheckBox*>(control) != nullptr) {
    QStyleOptionButton option;
    option.initFrom(control);
    option.text = static_cast<QAbstractButton*>(control)->text();
    const QRect hit = control->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, control);
    if (!hit.contains(point)) point = hit.center();
  }
  clickAt(control, point);
  QCoreApplication::processEvents();
}

bool UserInput::clickMenuItem(QAction* item) {
  // The way from the menu bar down to the item: each menu with the action that is
  // clicked in it.
  struct Step {
    QWidget* menu;  // the menu bar, then the menus
    QAction* action;
  };
  std::vector<Step> path;
  QMenuBar* bar = nullptr;
  for (QAction* action = item; bar == nullptr;) {
    QMenu* menu = nullptr;
    for (QObject* o : action->associatedObjects()) {
      if (auto* b = qobject_cast<QMenuBar*>(o)) bar = b;
      if (auto* m = qobject_cast<QMenu*>(o)) menu = m;
    }
    if (bar != nullptr) {
      path.insert(path.begin(), {bar, action});
    } else if (menu != nullptr) {
      path.insert(path.begin(), {menu, action});
      action = menu->menuAction();
    } else {
      return false;
    }
  }

  activate();
  for (const Step& step : path) {
    auto* menu = qobject_cast<QMenu*>(step.menu);
    if (menu != nullptr && !QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) break;
    if (!step.menu->isVisible() || !step.action->isVisible()) break;
    const QRect place =
        menu != nullptr ? menu->actionGeometry(step.action) : bar->actionGeometry(step.action);
    if (place.isEmpty()) break;
    clickAt(step.menu, place.center());
  }
  QCoreApplication::processEvents();

  // Whatever stayed open (a disabled item, a hidden one) is closed as a person would.
  for (int i = 0; i < 8 && QApplication::activePopupWidget() != nullptr; ++i) {
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  }
  if (bar->hasFocus()) QTest::keyClick(bar, Qt::Key_Escape);
  QCoreApplication::processEvents();
  return true;
}

void UserInput::type(QLineEdit* field, const QString& text) {
  click(field);
  if (!field->hasFocus()) return;
  QWindow* window = field->window()->windowHandle();
  QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(window, Qt::Key_Delete);
  } else {
    // Pasted, so that tabs and line feeds arrive as they are.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(window, Qt::Key_V, Qt::ControlModifier);
  }
  QCoreApplication::processEvents();
}

}  // namespace ampelora::scenarios
