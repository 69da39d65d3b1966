// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#ifdef AMPELORA_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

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
#include <cstdlib>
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

InputMethodEnvironment inputMethodEnvironment() {
  return {std::getenv("QT_IM_MODULE"),     std::getenv("QT_IM_MODULES"),
          std::getenv("QT_QPA_PLATFORM"),  std::getenv("WAYLAND_DISPLAY"),
          std::getenv("XDG_SESSION_TYPE"), std::getenv("DISPLAY")};
}

bool mayGoWithoutInputMethod(const InputMethodEnvironment& env) {
  if (env.imModule != nullptr || env.imModules != nullptr) return false;
  const auto named = [](const char* value) { return value != nullptr && *value != '\0'; };
  if (named(env.waylandDisplay) ||
      std::string_view(env.sessionType ? env.sessionType : "") == "wayland")
    return false;
  // QT_QPA_PLATFORM may list several platforms, tried in order: the first one is X11.
  if (named(env.platform)) {
    const std::string_view platform = env.platform;
    return platform.substr(0, platform.find(';')).starts_with("xcb");
  }
  return named(env.display);
}

void skipInputMethodOnX11() {
  if (mayGoWithoutInputMethod(inputMethodEnvironment())) qputenv("QT_IM_MODULE", "none");
}

void keepMenuBarInWindow() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar); }

std::jthread loadFontConfigurationInBackground() {
#ifdef AMPELORA_HAVE_FONTCONFIG
  // FcInit is thread-safe; Qt's own call then returns the configuration loaded here.
  return std::jthread([] { FcInit(); });
#else
  return {};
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
