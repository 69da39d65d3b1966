// SPDX-License-Identifier: GPL-3.0-or-later
// Short walks through the real window, driven only by user input: menus opened and
// items clicked through their popups, fields filled by click, Ctrl+A and Ctrl+V, radio
// buttons and "Calculer" clicked where they are on the screen, and every box recorded
// and closed with its OK button. Each walk runs in the French and the English locale.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <optional>

#include "scenarios/user_input.h"
#include "support/box_recorder.h"
#include "support/window_fixture.h"

using ampelora::scenarios::UserInput;
using ampelora::testing::BoxRecorder;

namespace {

// "NAME=TEXT" pairs: what to type, or what the fields show.
using Entries = QStringList;

}  // namespace

class EndToEnd : public QObject, ampelora::testing::WindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<UserInput> input_;
  std::unique_ptr<BoxRecorder> boxes_;

  void useLocale(const QString& name) { QLocale::setDefault(QLocale(name)); }

  // The text with the current locale's decimal separator in place of the comma.
  static QString local(QString text) { return text.replace(',', QLocale().decimalPoint()); }

  void click(const QString& name) {
    QObject* c = control<QObject>(name);
    if (auto* item = qobject_cast<QAction*>(c)) {
      QVERIFY(input_->clickMenuItem(item));
    } else {
      input_->click(qobject_cast<QWidget*>(c));
    }
  }

  void type(const Entries& entries) {
    for (const QString& e : entries) {
      const qsizetype at = e.indexOf('=');
      input_->type(field(e.left(at)), local(e.mid(at + 1)));
    }
  }

  // Each field of the list shows its text, in the current locale.
  void expectFields(const Entries& entries) {
    for (const QString& e : entries) {
      const qsizetype at = e.indexOf('=');
      QCOMPARE(field(e.left(at))->text(), local(e.mid(at + 1)));
    }
  }

  // The texts of the ten quantity fields.
  // The one box that the last action opened: its icon and text.
  void expectOneBox(QMessageBox::Icon icon, const QString& text) {
    QCOMPARE(boxes_->boxes.size(), std::size_t{1});
    QCOMPARE(boxes_->boxes.front().icon, icon);
    QCOMPARE(boxes_->boxes.front().text, text);
    boxes_->boxes.clear();
  }

  void expectNoBox() {
    if (!boxes_->boxes.empty()) QFAIL(qPrintable("unexpected box: " + boxes_->boxes.front().text));
  }

  static void bothLocales() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("fr_FR") << "fr_FR";
    QTest::newRow("en_US") << "en_US";
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Ampelora"));
  }

  void init() {
    useLocale("fr_FR");
    createWindow();
    showActive();
    input_ = std::make_unique<UserInput>(window_.get());
    boxes_ = std::make_unique<BoxRecorder>();
  }

  void cleanup() {
    boxes_.reset();
    input_.reset();
    destroyWindow();
    useLocale("fr_FR");
  }

  // Three-phase "(P, Q , I)": the power pair, then the voltages from the S just written.
  void powersAndCurrentGiveTheVoltages_data() { bothLocales(); }

  void powersAndCurrentGiveTheVoltages() {
    QFETCH(QString, locale);
    useLocale(locale);
    click("PQI1");
    type({"EditP=3000", "EditQ=4000", "EditI=10"});
    click("ButtonOK");
    expectNoBox();
    expectFields({"EditP=3000", "EditQ=4000", "EditI=10", "EditS=5000", "EditK=0,6", "EditSIN=0,8",
                  "EditTAN=1,3333333", "EditPHI=53,130102", "EditV=166,66667", "EditU=288,67513"});
  }

  // Single-phase "(I, V, k)" with the power factor typed as its cosine: the regime and
  // the mode chosen through the menu and the radio button, U hidden and left empty.
  void singlePhaseFromCurrentVoltageAndCosine_data() { bothLocales(); }

  void singlePhaseFromCurrentVoltageAndCosine() {
    QFETCH(QString, locale);
    useLocale(locale);
    click("IVk1");
    click("monophas1");
    click("RadioButtonCOS");
    QVERIFY(field("EditU")->isHidden());
    QVERIFY(!field("EditK")->isReadOnly());
    type({"EditI=10", "EditV=230", "EditK=0,8"});
    click("ButtonOK");
    expectNoBox();
    expectFields({"EditS=2300", "EditP=1840", "EditQ=1380", "EditPHI=36,869898", "EditK=0,8",
                  "EditSIN=0,6", "EditTAN=0,75", "EditV=230", "EditU="});

    // A field that is not the power-factor field takes no typing.
    type({"EditPHI=10"});
    QCOMPARE(field("EditPHI")->text(), local("36,869898"));
  }

  // "(S , k)" with the tangent, in English: decimal points in and out; the comma of the
  // French text is refused.
  void apparentPowerAndTangentInEnglish() {
    useLocale("en_US");
    click("Sk1");
    click("RadioButtonTAN");
    type({"EditS=1000", "EditTAN=0.75"});
    click("ButtonOK");
    expectNoBox();
    QCOMPARE(field("EditP")->text(), QStringLiteral("800"));
    QCOMPARE(field("EditQ")->text(), QStringLiteral("600"));
    QCOMPARE(field("EditK")->text(), QStringLiteral("0.8"));
    QCOMPARE(field("EditSIN")->text(), QStringLiteral("0.6"));
    QCOMPARE(field("EditPHI")->text(), QStringLiteral("36.869898"));

    input_->type(field("EditTAN"), QStringLiteral("-0,75"));
    click("ButtonOK");
    expectOneBox(QMessageBox::Critical,
                 QStringLiteral("'-0,75' n'est pas une valeur en virgule flottante correcte."));
    QCOMPARE(field("EditP")->text(), QStringLiteral("800"));
  }

  // A refusal by the first solver of a three-quantity row: its message alone, and no
  // field written, neither by it nor by the second solver (which would otherwise work
  // from the refused input or from an earlier result).
  void refusalInAThreeQuantityRowEndsTheCalculation_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<Entries>("first");
    QTest::addColumn<Entries>("refused");
    QTest::addColumn<QString>("message");
    QTest::newRow("(P, Q , I)") << "PQI1" << Entries{"EditP=3000", "EditQ=4000", "EditI=10"}
                                << Entries{"EditP=0", "EditQ=0", "EditI=20"}
                                << QString::fromUtf8("P et Q doivent être différents de 0 !");
    QTest::newRow("(P, S, I)") << "PSI1" << Entries{"EditP=3000", "EditS=5000", "EditI=10"}
                               << Entries{"EditS=-100", "EditI=1"}
                               << QString::fromUtf8("S doit être positive !");
    QTest::newRow("(I, V, P)") << "IVP1" << Entries{"EditI=10", "EditV=230", "EditP=3000"}
                               << Entries{"EditI=0", "EditP=1000"}
                               << QString::fromUtf8("Le courant efficace doit être positif !");
    QTest::newRow("(Q, k, V)") << "QkI2" << Entries{"EditQ=4000", "EditPHI=30", "EditV=230"}
                               << Entries{"EditPHI=0", "EditV=400"}
                               << QString::fromUtf8("Le déphasage doit être différent !");
  }

  void refusalInAThreeQuantityRowEndsTheCalculation() {
    QFETCH(QString, item);
    QFETCH(Entries, first);
    QFETCH(Entries, refused);
    QFETCH(QString, message);
    click(item);
    type(first);
    click("ButtonOK");
    expectNoBox();
    type(refused);
    // Each time an input that the second solver reads changes, so that it would
    // write something new if it ran.
    const QStringList before = fieldTexts();
    QVERIFY(before.count(QString()) == 0);  // every field holds a text that could change
    click("ButtonOK");
    expectOneBox(QMessageBox::NoIcon, message);
    QCOMPARE(fieldTexts(), before);
  }

  // The decimal separator is the locale's at each calculation: a change of the regional
  // settings between two calculations is followed, for reading and for writing.
  void localeChangeBetweenCalculationsIsFollowed() {
    click("PQ1");
    type({"EditP=1,5", "EditQ=2"});
    click("ButtonOK");
    expectNoBox();
    QCOMPARE(field("EditS")->text(), QStringLiteral("2,5"));

    useLocale("en_US");
    click("ButtonOK");
    expectOneBox(QMessageBox::Critical,
                 QStringLiteral("'1,5' n'est pas une valeur en virgule flottante correcte."));
    QCOMPARE(field("EditS")->text(), QStringLiteral("2,5"));

    input_->type(field("EditP"), QStringLiteral("1.5"));
    click("ButtonOK");
    expectNoBox();
    QCOMPARE(field("EditS")->text(), QStringLiteral("2.5"));
    QCOMPARE(field("EditK")->text(), QStringLiteral("0.6"));
    QCOMPARE(field("EditTAN")->text(), QStringLiteral("1.3333333"));

    useLocale("fr_FR");
    click("ButtonOK");
    expectOneBox(QMessageBox::Critical,
                 QStringLiteral("'1.5' n'est pas une valeur en virgule flottante correcte."));
    QCOMPARE(field("EditS")->text(), QStringLiteral("2.5"));
  }

  // "(P, Q, V)" with U typed in three-phase, then the same load in single-phase: the
  // U radio button and field disappear and V is the voltage typed.
  void voltageTypedAsUThenSinglePhase_data() { bothLocales(); }

  void voltageTypedAsUThenSinglePhase() {
    QFETCH(QString, locale);
    useLocale(locale);
    click("PQV1");
    click("RadioButtonU");
    type({"EditP=3000", "EditQ=4000", "EditU=400"});
    click("ButtonOK");
    expectNoBox();
    expectFields({"EditS=5000", "EditV=230,94011", "EditU=400", "EditI=7,2168784"});

    click("monophas1");
    QVERIFY(field("EditU")->isHidden());
    QVERIFY(control("RadioButtonU")->isHidden());
    QVERIFY(control<QRadioButton>("RadioButtonV")->isChecked());
    type({"EditU=400", "EditV=230"});  // the hidden field cannot be reached
    click("ButtonOK");
    expectNoBox();
    expectFields({"EditS=5000", "EditV=230", "EditU=", "EditI=21,73913"});
  }
};

QTEST_MAIN(EndToEnd)
#include "end_to_end_test.moc"
