// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#ifdef AMPELORA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QTranslator>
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

  // Called at most once: from the filter, or from afterFirstExpose() when the exposure came before
  // it could be seen. Removing the filter first keeps a later exposure from posting the emptied
  // work_ again.
  void post() {
    parent()->removeEventFilter(this);
    // The application object is the receiver, not the watch: a queued call is dropped when its
    // receiver is destroyed, and the watch goes away right after.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work_), Qt::QueuedConnection);
    // Deferred because post() may be running inside this object's own eventFilter().
    deleteLater();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) post();
    // The event goes on to the window, which must still paint itself.
    return false;
  }

 private:
  std::function<void()> work_;
};

}  // namespace

// Drops the last suffix and lowers all but the first character, which stays as it is:
// "/opt/MyCalc.exe" gives "Mycalc".
QString applicationTitle(const QString& programPath) {
  const QString name = QFileInfo(programPath).completeBaseName();
  return name.left(1) + name.mid(1).toLower();
}

// The window must have been shown already: before that, windowHandle() is null.
void afterFirstExpose(QWidget* window, std::function<void()> work) {
  QWindow* handle = window->windowHandle();
  auto* watch = new FirstExposeWatch(handle, std::move(work));
  // Some platforms expose the window within show().
  if (handle->isExposed()) watch->post();
}

void useStartupDefaults() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar); }

void loadAfterFirstFrame(QWidget* window) {
  afterFirstExpose(window, [] {
    installFrenchQtTexts();
    QApplication::setWindowIcon(windowIcon());
  });
}

// Without Fontconfig the thread returned is empty, so a caller must test joinable() before join().
std::jthread loadFontConfigurationInBackground() {
#ifdef AMPELORA_HAVE_FONTCONFIG
  // FcInit is thread-safe; Qt's own call then returns the configuration loaded here.
  return std::jthread([] { FcInit(); });
#else
  return {};
#endif
}

QIcon windowIcon() {
  QIcon icon;
  for (const int size : {256, 128, 64, 48, 32, 24, 22, 16}) {
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
    // With detection off, the reader uses the PNG handler named above without probing the others.
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read(), Qt::NoFormatConversion));
  }
  return icon;
}

bool installFrenchQtTexts() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QStringLiteral("qtbase_fr"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator))
    return true;
  // Freed now, as the application would otherwise keep the unused translator until it ends.
  delete translator;
  return false;
}
