// What a person does with the window, as input events: mouse clicks delivered to the
// window system's window at a screen position (so a hidden control is not hit, and a
// disabled one, or one inside a disabled group box, ignores the click), keys delivered
// to whatever has the keyboard focus, and the boxes the program opens on the way.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <deque>

class QAction;
class QLineEdit;
class QWidget;

namespace ampelora::scenarios {

// A message box as it was shown.
struct Box {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  int line = 0;  // the scenario line whose action opened it
};

// While it lives, records every message box the moment it is shown, then presses its
// OK button once the program waits in it, so that the action that opened the box runs
// on to its end.
class BoxRecorder : public QObject {
 public:
  BoxRecorder();
  ~BoxRecorder() override;

  std::deque<Box> boxes;  // not yet checked, oldest first
  int line = 0;           // the line of the action being performed

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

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
