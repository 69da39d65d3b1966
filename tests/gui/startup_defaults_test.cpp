// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up defaults keep the menu bar in the window and leave the input method to Qt
// and the desktop: the application object sees QT_IM_MODULE and QT_IM_MODULES as the
// environment set them, on Wayland (where an unset QT_IM_MODULE is what lets on-screen
// keyboards work) as on X11.
#include <QCoreApplication>
#include <QtTest>

#include "shell/startup.h"

namespace {

constexpr const char* kVariables[] = {"QT_IM_MODULE",    "QT_IM_MODULES",    "QT_QPA_PLATFORM",
                                      "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY"};

}  // namespace

class StartupDefaults : public QObject {
  Q_OBJECT

 private slots:
  void inputMethodLeftToTheDesktop_data() {
    // The environment as "NAME=value" pairs; the others unset.
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("Wayland display, no input method named")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
    QTest::newRow("Wayland session, no input method named")
        << QStringList{"XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=wayland"};
    QTest::newRow("Wayland display, input methods listed")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "QT_IM_MODULES=wayland;ibus"};
    QTest::newRow("X11, no input method named") << QStringList{"DISPLAY=:0"};
    QTest::newRow("X11, input methods listed") << QStringList{"DISPLAY=:0", "QT_IM_MODULES=ibus"};
    QTest::newRow("X11, an input method named") << QStringList{"DISPLAY=:0", "QT_IM_MODULE=ibus"};
    QTest::newRow("offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen"};
  }

  // What the application object, made after the defaults, reads.
  void inputMethodLeftToTheDesktop() {
    QFETCH(QStringList, environment);
    for (const char* name : kVariables) qunsetenv(name);
    for (const QString& pair : environment) {
      const qsizetype equals = pair.indexOf('=');
      qputenv(pair.left(equals).toLatin1().constData(), pair.mid(equals + 1).toLatin1());
    }

    useStartupDefaults();

    for (const char* name : {"QT_IM_MODULE", "QT_IM_MODULES"}) {
      const QString given = environment.filter(QLatin1String(name) + '=').value(0);
      QCOMPARE(qEnvironmentVariableIsSet(name), !given.isEmpty());
      if (!given.isEmpty()) QCOMPARE(qEnvironmentVariable(name), given.mid(given.indexOf('=') + 1));
    }
  }

  void menuBarKeptInWindow() {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, false);
    useStartupDefaults();
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
  }
};

QTEST_APPLESS_MAIN(StartupDefaults)
#include "startup_defaults_test.moc"
