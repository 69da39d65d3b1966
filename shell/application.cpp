#include "application.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {

// Posts the work once its window is exposed. The window paints itself while it handles
// the exposure, so the work runs after that paint.
class FirstExposeWatch : public QObject {
 public:
  FirstExposeWatch(QWindow* window, std::function<void()> work)
      : QObject(window), work_(std::move(work)) {
    window->installEventFilter(this);
  }

  void post() {
    parent()->removeEventFilter(this);
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work_), Qt::QueuedConnection);
    deleteLater();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) post();
    return false;
  }

 private:
  std::function<void()> work_;
};

// A message box centred on the screen rather than on its parent window.
class CentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    if (const QScreen* s = screen()) {
      const QRect area = s->availableGeometry();
      move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
  }
};

void execBox(QWidget* parent, QMessageBox::Icon icon, std::string_view text) {
  CentredBox box(icon, QCoreApplication::applicationName(),
                  QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                  QMessageBox::Ok, parent);
  // Shown literally; the box wraps the words once the text is wider than half the screen.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK" button
  box.exec();
}

}  // namespace

QString applicationTitle(const QString& programPath) {
  const QString name = QFileInfo(programPath).completeBaseName();
  return name.left(1) + name.mid(1).toLower();
}

void afterFirstExpose(QWidget* window, std::function<void()> work) {
  QWindow* handle = window->windowHandle();
  auto* watch = new FirstExposeWatch(handle, std::move(work));
  // Some platforms expose the window within show().
  if (handle->isExposed()) watch->post();
}

void showMessageBox(QWidget* parent, std::string_view text) {
  execBox(parent, QMessageBox::NoIcon, text);
}

void showErrorBox(QWidget* parent, std::string_view text) {
  execBox(parent, QMessageBox::Critical, text);
}
