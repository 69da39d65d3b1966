// SPDX-License-Identifier: GPL-3.0-or-later
#include "box_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ampelora::testing {
namespace {

// Presses the box's OK button; for a box without one, its first button or Escape.
void pressButton(QMessageBox* box) {
  QAbstractButton* button = box->button(QMessageBox::Ok);
  if (button == nullptr && !box->buttons().isEmpty()) button = box->buttons().front();
  if (button != nullptr)
    QTest::mouseClick(button, Qt::LeftButton);
  else
    QTest::keyClick(box, Qt::Key_Escape);
}

}  // namespace

// Filtering on the application object shows the recorder the events of all widgets, so the
// application must exist now and until the destructor has run.
BoxRecorder::BoxRecorder(Qt::Key closeKey) : closeKey_(closeKey) {
  QApplication::instance()->installEventFilter(this);
}

BoxRecorder::~BoxRecorder() { QApplication::instance()->removeEventFilter(this); }

bool BoxRecorder::eventFilter(QObject* watched, QEvent* event) {
  // Spontaneous show events come from the window system, for instance when a window is restored,
  // and would record the same box twice. The filter returns false throughout, so the box still
  // receives its event.
  if (event->type() != QEvent::Show || event->spontaneous()) return false;
  auto* box = qobject_cast<QMessageBox*>(watched);
  if (box == nullptr) return false;
  SeenBox seen;
  seen.icon = box->icon();
  seen.text = box->text();
  seen.title = box->windowTitle();
  seen.format = box->textFormat();
  for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  // Without the null test, a box with neither an OK nor a default button would compare null with
  // null and count as true.
  seen.okIsDefault = ok != nullptr && static_cast<QAbstractButton*>(box->defaultButton()) == ok;
  seen.okIsEscape = ok != nullptr && box->escapeButton() == ok;
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    seen.labelFormat = label->textFormat();
    seen.labelText = label->text();
  }
  seen.line = line;
  boxes.push_back(seen);
  // Finished and closed from the box's own event loop, once the program waits in it.
  QMetaObject::invokeMethod(
      this,
      [this, box = QPointer<QMessageBox>(box), index = boxes.size() - 1] {
        // The call is queued, so the box may have been destroyed before it runs.
        if (!box) return;
        if (index < boxes.size()) {
          boxes[index].width = box->width();
          boxes[index].modal = box->isModal() && QApplication::activeModalWidget() == box;
          // The box decides on wrapping as it lays itself out for showing.
          if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            boxes[index].wordWrap = label->wordWrap();
        }
        close(box);
      },
      Qt::QueuedConnection);
  return false;
}

void BoxRecorder::close(QMessageBox* box) {
  if (closeKey_ == Qt::Key_unknown) return pressButton(box);
  QTest::keyClick(box, closeKey_);
  // The key may have no effect, so the box is looked at again a second later. The timer is bound
  // to this recorder and does not fire once it is destroyed.
  QTimer::singleShot(1000, this, [this, box = QPointer<QMessageBox>(box)] {
    if (!box || !box->isVisible()) return;
    stuck = true;
    pressButton(box);
  });
}

}  // namespace ampelora::testing
