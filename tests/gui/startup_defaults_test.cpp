// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up defaults fill in only what the environment leaves open, and leave the
// input method alone wherever a user may need one.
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
  void inputMethodOverriddenOnlyOnX11WhenNoneChosen_data() {
    // The environment as "NAME=value" pairs; the others unset.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("expectedImModule");  // empty: left unset
    QTest::newRow("X11, nothing chosen") << QStringList{"DISPLAY=:0"} << QByteArray("none");
    QTest::newRow("xcb named, nothing chosen")
        << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:0"} << QByteArray("none");
    QTest::newRow("X11, an input method chosen")
        << QStringList{"DISPLAY=:0", "QT_IM_MODULE=ibus"} << QByteArray("ibus");
    QTest::newRow("X11, input methods listed")
        << QStringList{"DISPLAY=:0", "QT_IM_MODULES=wayland;ibus"} << QByteArray();
    QTest::newRow("Wayland display")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << QByteArray();
    QTest::newRow("Wayland display, input methods listed")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "QT_IM_MODULES=wayland"} << QByteArray();
    QTest::newRow("Wayland session")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0"} << QByteArray();
    QTest::newRow("xcb named in a Wayland session")
        << QStringList{"QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=wayland-0"} << QByteArray();
    QTest::newRow("Wayland first in the list")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:0"} << QByteArray();
    QTest::newRow("offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen"} << QByteArray();
    QTest::newRow("no display at all") << QStringList{} << QByteArray();
  }

  // The variable the application object reads when it is made after the defaults.
  void inputMethodOverriddenOnlyOnX11WhenNoneChosen() {
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, expectedImModule);
    for (const char* name : kVariables) qunsetenv(name);
    for (const QString& pair : environment) {
      const qsizetype equals = pair.indexOf('=');
      qputenv(pair.left(equals).toLatin1().constData(), pair.mid(equals + 1).toLatin1());
    }

    skipInputMethodOnX11();

    QCOMPARE(qEnvironmentVariableIsSet("QT_IM_MODULE"), !expectedImModule.isEmpty());
    QCOMPARE(qgetenv("QT_IM_MODULE"), expectedImModule);
  }

  void menuBarKeptInWindow() {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, false);
    keepMenuBarInWindow();
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
  }
};

QTEST_APPLESS_MAIN(StartupDefaults)
#include "startup_defaults_test.moc"
