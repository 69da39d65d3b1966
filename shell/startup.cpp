// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include <fontconfig/fontconfig.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QMetaObject>
#include <QTranslator>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "shell/prefault.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

void useStartupDefaults() {
  // Loading the compose plugin and scanning the input-method plugins took about a tenth
  // of the time to the first window on screen.
  if (!qEnvironmentVariableIsSet("QT_IM_MODULE")) qputenv("QT_IM_MODULE", "none");
  // Without it, Qt asks the session bus for a global menu registrar before the window
  // is built, and would move the menus out of the window where a desktop offers one.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
}

std::jthread loadFontConfigurationInBackground() {
  // FcInit is thread-safe; Qt's own call then returns the configuration loaded here.
  return std::jthread([] {
    // About what loading the configuration allocates, from this thread's malloc arena.
    const HeapPrefault arena(384 * 1024);
    FcInit();
  });
}

void allocateFromExistingArenas() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
#endif
}

std::jthread connectSessionBusInBackground() {
  // Elsewhere Qt sets up no bridge, or would first have to launch a bus: nothing to win.
  const QString platform = QGuiApplication::platformName();
  if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS") ||
      (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))))
    return {};
  // The connection is the application's shared one, made thread-safely by Qt's own
  // connection thread; this thread only waits for it instead of the window's.
  return std::jthread([] { QDBusConnection::sessionBus(); });
}

QIcon windowIcon() {
  QIcon icon;
  // Largest first: the window system's copy of every size then grows in place instead of
  // being copied when the largest is added, which kept the peak memory 0.1 MiB higher.
  for (const int size : {256, 128, 64, 48, 32, 24, 22, 16}) {
    QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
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
  delete translator;
  return false;
}
