// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up defaults fill in only what the environment leaves open.
#include <QCoreApplication>
#include <QtTest>

#include "shell/startup.h"

class StartupDefaults : public QObject {
  Q_OBJECT

 private slots:
  void defaultsFillOnlyWhatIsUnset_data() {
    QTest::addColumn<QByteArray>("imModule");  // empty: unset
    QTest::addColumn<QByteArray>("expectedImModule");
    QTest::newRow("nothing chosen") << QByteArray() << QByteArray("none");
    QTest::newRow("an input method chosen") << QByteArray("ibus") << QByteArray("ibus");
  }

  void defaultsFillOnlyWhatIsUnset() {
    QFETCH(QByteArray, imModule);
    QFETCH(QByteArray, expectedImModule);
    qunsetenv("QT_IM_MODULE");
    qunsetenv("QT_XCB_NO_MITSHM");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, false);
    if (!imModule.isEmpty()) qputenv("QT_IM_MODULE", imModule);

    useStartupDefaults();

    QCOMPARE(qgetenv("QT_IM_MODULE"), expectedImModule);
    QVERIFY(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
  }

  // A value the user gave is kept as it is.
  void userValueOfSharedMemoryIsKept() {
    qputenv("QT_XCB_NO_MITSHM", "0");
    useStartupDefaults();
    QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("0"));
  }
};

QTEST_APPLESS_MAIN(StartupDefaults)
#include "startup_defaults_test.moc"
