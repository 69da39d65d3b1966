// SPDX-License-Identifier: GPL-3.0-or-later
// Records every message box the program shows and closes it, so that the action that
// opened it runs on to its end.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>

namespace ampelora::testing {

// A message box as it was shown.
struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  QString title;
  Qt::TextFormat format = Qt::AutoText;       // the box's
  Qt::TextFormat labelFormat = Qt::AutoText;  // its text label's
  QString labelText;                          // what the label holds
  QStringList buttons;
  bool okIsDefault = false;
  bool okIsEscape = false;
  bool wordWrap = false;
  bool modal = false;  // application-modal: the main window takes no input
  int width = 0;
  int line = 0;  // the scenario line whose action opened it
};

// While it lives, records each message box the moment it is shown (its layout once it
// is on screen), then closes it once
// the program waits in it: by a click on its OK button, or by the key given. A box that
// the key does not close within a second is closed by its button and marked stuck.
class BoxRecorder : public QObject {
 public:
  explicit BoxRecorder(Qt::Key closeKey = Qt::Key_unknown);
  ~BoxRecorder() override;

  std::deque<SeenBox> boxes;  // oldest first; a test may take them off the front
  int line = 0;               // the scenario line being performed
  bool stuck = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void close(QMessageBox* box);

  Qt::Key closeKey_;
};

}  // namespace ampelora::testing
