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
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, false);
    if (!imModule.isEmpty()) qputenv("QT_IM_MODULE", imModule);

    useStartupDefaults();

    QCOMPARE(qgetenv("QT_IM_MODULE"), expectedImModule);
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeMenuBar));
  }
};

QTEST_APPLESS_MAIN(StartupDefaults)
#include "startup_defaults_test.moc"
