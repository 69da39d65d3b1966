// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it is built: its controls and menus, their geometry, captions,
// fonts and colours, the initial state, the tab order and the placement on screen.
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "shell/startup.h"
#include "support/window_fixture.h"

using namespace ampelora;

namespace {

// Checks the built main window against written-down expectations, one aspect per test.
// initTestCase() fixes the resources and the style once, then init() and cleanup() run around each
// test function and each row of a data table, so changes to a window stay within one run. A
// function ending in _data fills the table that the function of the same name fetches row by row.
// Widgets are looked up by object name, which makes those names part of what is held fixed. Tests
// that move the focus call showActive() first, and tabCycle() depends on that.
QColor colour(const QWidget* w, QPalette::ColorGroup group, QPalette::ColorRole role) {
  return w->palette().color(group, role);
}

}  // namespace

// QObject has to stay the first base class, as moc requires. The fixture is a private base that
// supplies window_ and the helpers working on it.
class WindowLayout : public QObject, ampelora::testing::WindowFixture {
  Q_OBJECT

 private:
  // Names of the widgets that take focus, Tab after Tab from the focused one, until
  // the focus comes back.
  QStringList tabCycle() const {
    QStringList names;
    // A widget must already hold the focus, because the loop uses the pointer at once. The callers
    // therefore show the window active and call setFocus() before coming here.
    QWidget* start = QApplication::focusWidget();
    QWidget* current = start;
    // The test comes after the body because current equals start on entry. The starting widget is
    // thus the first name in the list and is not repeated at the end. The limit of 40 names ends
    // the loop if the focus gets caught in a ring that leaves out the start; the comparison then
    // fails instead of the test hanging.
    do {
      names << current->objectName();
      QTest::keyClick(current, Qt::Key_Tab);
      // The focus is read back from the application, so the list records where Tab really went,
      // not what the focus chain promises.
      current = QApplication::focusWidget();
    } while (current != start && names.size() < 40);
    return names;
  }

 private slots:
  void initTestCase() {
    // Resources linked in from a static library are registered only by this explicit call. The
    // macro does not work inside a namespace, so the class has to stay at global scope.
    Q_INIT_RESOURCE(ampelora);
    // Size hints and metrics depend on the style. Fixing it before the first window is created
    // keeps the geometry checks independent of the desktop's own style.
    QApplication::setStyle(QStringLiteral("Fusion"));
  }
  // Qt Test calls this before each data row too, so a test may enable groups or check radio
  // buttons without putting them back.
  void init() { createWindow(); }
  void cleanup() { destroyWindow(); }

  void controlsHaveTheirNamesKindsAndParents_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    // Each row holds the object name, the Qt class and the object name of the direct parent. The
    // name also serves as the row's tag in the test report.
    const char* const rows[][3] = {
        {"GroupBox1", "QGroupBox", "Form1"},
        {"Label1", "QLabel", "GroupBox1"},
        {"GroupBoxI", "QGroupBox", "GroupBox1"},
        {"LabelI", "QLabel", "GroupBoxI"},
        {"EditI", "QLineEdit", "GroupBoxI"},
        {"GroupBoxV", "QGroupBox", "GroupBox1"},
        {"RadioButtonV", "QRadioButton", "GroupBoxV"},
        {"RadioButtonU", "QRadioButton", "GroupBoxV"},
        {"EditV", "QLineEdit", "GroupBoxV"},
        {"EditU", "QLineEdit", "GroupBoxV"},
        {"GroupBoxP", "QGroupBox", "GroupBox1"},
        {"LabelP", "QLabel", "GroupBoxP"},
        {"EditP", "QLineEdit", "GroupBoxP"},
        {"GroupBoxQ", "QGroupBox", "GroupBox1"},
        {"LabelQ", "QLabel", "GroupBoxQ"},
        {"EditQ", "QLineEdit", "GroupBoxQ"},
        {"GroupBoxS", "QGroupBox", "GroupBox1"},
        {"LabelS", "QLabel", "GroupBoxS"},
        {"EditS", "QLineEdit", "GroupBoxS"},
        {"GroupBoxPHI", "QGroupBox", "GroupBox1"},
        {"RadioButtonPHI", "QRadioButton", "GroupBoxPHI"},
        {"RadioButtonCOS", "QRadioButton", "GroupBoxPHI"},
        {"RadioButtonSIN", "QRadioButton", "GroupBoxPHI"},
        {"RadioButtonTAN", "QRadioButton", "GroupBoxPHI"},
        {"EditPHI", "QLineEdit", "GroupBoxPHI"},
        {"EditK", "QLineEdit", "GroupBoxPHI"},
        {"EditSIN", "QLineEdit", "GroupBoxPHI"},
        {"EditTAN", "QLineEdit", "GroupBoxPHI"},
        {"ButtonOK", "QPushButton", "GroupBox1"},
        {"MainMenu1", "QMenuBar", "Form1"},
    };
    for (const auto& row : rows) QTest::newRow(row[0]) << row[0] << row[1] << row[2];
  }

  void controlsHaveTheirNamesKindsAndParents() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    // The search goes through all levels below the window. Asking for exactly one hit catches a
    // missing control as well as a name used twice, and guards the found[0] below.
    const QList<QWidget*> found = window_->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    // inherits() also accepts a subclass of the expected kind; the failure message names the
    // actual class.
    QVERIFY2(found[0]->inherits(kind.toLatin1()), found[0]->metaObject()->className());
    QCOMPARE(found[0]->parentWidget()->objectName(), parent);
  }

  void windowIsTheMenuBarAboveTheClientArea() {
    QCOMPARE(window_->objectName(), QStringLiteral("Form1"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Ampelora    1.0.3"));
    showActive();
    auto* client = control("GroupBox1");
    QCOMPARE(window_->centralWidget(), client);
    // The height of the menu bar depends on font and style, so it is measured and the rest is
    // derived from it. With a bar of 22 pixels the client area would start at (0, 22) and the
    // window would be 649 by 351.
    const int menuHeight = window_->menuBar()->height();
    QVERIFY(menuHeight > 0);
    QCOMPARE(client->geometry(), QRect(0, menuHeight, 649, 329));
    QCOMPARE(window_->size(), QSize(649, menuHeight + 329));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(window_->minimumSize(), window_->size());
    QCOMPARE(window_->maximumSize(), window_->size());
  }

  void controlsSitWhereDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Positions are relative to the parent, here GroupBox1. This box ends before y = 257 and
    // ButtonOK starts at 264, which leaves 7 pixels between them; at the right, 328 + 313 = 641
    // leaves 8 of the 649 pixels.
    QTest::newRow("GroupBoxI") << "GroupBoxI" << QRect(328, 200, 313, 57);
    QTest::newRow("GroupBoxV") << "GroupBoxV" << QRect(8, 200, 313, 97);
    QTest::newRow("GroupBoxPHI") << "GroupBoxPHI" << QRect(328, 8, 313, 185);
    // This corner is relative to GroupBoxP, not to the window, so edits in different groups can
    // share the same x.
    QTest::newRow("EditP") << "EditP" << QRect(128, 16, 145, 28);
    QTest::newRow("EditU") << "EditU" << QRect(128, 56, 145, 28);
    QTest::newRow("EditTAN") << "EditTAN" << QRect(160, 144, 145, 28);
    QTest::newRow("RadioButtonU") << "RadioButtonU" << QRect(40, 64, 73, 17);
    QTest::newRow("ButtonOK") << "ButtonOK" << QRect(328, 264, 313, 57);
  }

  void controlsSitWhereDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(control(name.toLatin1())->geometry(), geometry);
  }

  // Radio buttons keep their corner and height, and at least their designed width.
  void radioButtonsMayOnlyGrow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("RadioButtonPHI") << "RadioButtonPHI" << QRect(16, 32, 113, 17);
    QTest::newRow("RadioButtonCOS") << "RadioButtonCOS" << QRect(16, 72, 129, 17);
    QTest::newRow("RadioButtonSIN") << "RadioButtonSIN" << QRect(16, 112, 137, 17);
    QTest::newRow("RadioButtonTAN") << "RadioButtonTAN" << QRect(16, 152, 137, 17);
  }

  void radioButtonsMayOnlyGrow() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    const QRect shown = control(name.toLatin1())->geometry();
    QCOMPARE(shown.topLeft(), geometry.topLeft());
    QCOMPARE(shown.height(), geometry.height());
    // A wider button is accepted because the caption may need more room in the font in use. The
    // upper limit comes from captionsFitTheirControls(), which fails once a button touches a
    // neighbour's area.
    QVERIFY(shown.width() >= geometry.width());
  }

  // Labels size themselves to their text from the designed top-left corner.
  void labelsFitTheirTextFromTheirCorner_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("Label1") << "Label1" << QPoint(16, 304);
    // The four group labels share one corner because each is measured from its own group box.
    QTest::newRow("LabelI") << "LabelI" << QPoint(40, 24);
    QTest::newRow("LabelP") << "LabelP" << QPoint(40, 24);
    QTest::newRow("LabelQ") << "LabelQ" << QPoint(40, 24);
    QTest::newRow("LabelS") << "LabelS" << QPoint(40, 24);
  }

  void labelsFitTheirTextFromTheirCorner() {
    QFETCH(QString, name);
    QFETCH(QPoint, corner);
    auto* label = control<QLabel>(name.toLatin1());
    QCOMPARE(label->pos(), corner);
    // Plain text keeps QLabel from guessing the format and reading a caption as markup.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    // QRect::right() is x + width - 1, the last column covered. In a parent 313 pixels wide it may
    // be 312 at most, hence the strict comparison.
    QVERIFY(label->geometry().right() < label->parentWidget()->width());
    QVERIFY(label->openExternalLinks() == false);
  }

  // No caption is cut off with the substitute font, and no control overlaps another.
  void captionsFitTheirControls() {
    showActive();
    // The size hint covers the round indicator and its spacing as well as the text, so it is a
    // stricter measure than the text width alone.
    for (auto* radio : window_->findChildren<QRadioButton*>())
      QVERIFY2(radio->sizeHint().width() <= radio->width(), qPrintable(radio->objectName()));
    for (auto* parent : window_->findChildren<QGroupBox*>()) {
      // Only direct children share one coordinate system. A deeper search from GroupBox1 would
      // compare an edit's position inside its group with the position of the group itself.
      const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (QWidget* a : siblings) {
        // rect() starts at (0, 0) in the parent's own coordinates, which are the ones the
        // children's geometry uses.
        QVERIFY2(parent->rect().contains(a->geometry()), qPrintable(a->objectName()));
        // Each pair is met in both orders, which is harmless. The widget itself has to be
        // exempted, since a rectangle intersects itself; rectangles that merely lie edge to edge
        // do not intersect.
        for (QWidget* b : siblings)
          QVERIFY2(a == b || !a->geometry().intersects(b->geometry()),
                   qPrintable(a->objectName() + " " + b->objectName()));
      }
    }
    auto* button = control<QPushButton>("ButtonOK");
    QVERIFY(button->sizeHint().width() <= button->width());
    // The title is measured directly, with 8 pixels kept free on either side. A group 313 pixels
    // wide therefore has room for a title of up to 297 pixels.
    for (auto* group : window_->findChildren<QGroupBox*>())
      QVERIFY2(8 + group->fontMetrics().horizontalAdvance(group->title()) + 8 <= group->width(),
               qPrintable(group->objectName()));
  }

  void captionsAreTheDesignedTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // clang-format off
    QTest::newRow("GroupBoxP") << "GroupBoxP" << QString::fromUtf8("Puissance active consommée");
    QTest::newRow("GroupBoxQ") << "GroupBoxQ" << QString::fromUtf8("Puissance réactive consommée");
    QTest::newRow("GroupBoxS") << "GroupBoxS" << "Puissance apparente";
    QTest::newRow("GroupBoxPHI") << "GroupBoxPHI" << "Facteur de puissance (k)";
    QTest::newRow("GroupBoxI") << "GroupBoxI" << "Courant efficace de ligne";
    QTest::newRow("GroupBoxV") << "GroupBoxV" << "Tension efficace";
    // The outer box is expected to have no title; the visible headings belong to the groups inside
    // it.
    QTest::newRow("GroupBox1") << "GroupBox1" << "";
    QTest::newRow("RadioButtonPHI") << "RadioButtonPHI" << QString::fromUtf8("Déphasage (°)");
    QTest::newRow("RadioButtonCOS") << "RadioButtonCOS" << "Facteur de puissance";
    QTest::newRow("RadioButtonSIN") << "RadioButtonSIN" << QString::fromUtf8("Sinus du déphasage");
    QTest::newRow("RadioButtonTAN") << "RadioButtonTAN" << QString::fromUtf8("Tangente du déphasage");
    QTest::newRow("RadioButtonV") << "RadioButtonV" << "V (volts)";
    QTest::newRow("RadioButtonU") << "RadioButtonU" << "U (volts)";
    QTest::newRow("LabelP") << "LabelP" << "P (W)";
    QTest::newRow("LabelQ") << "LabelQ" << "Q (var)";
    QTest::newRow("LabelS") << "LabelS" << "S (VA)";
    QTest::newRow("LabelI") << "LabelI" << "I (A)";
    QTest::newRow("ButtonOK") << "ButtonOK" << "Calculer";
    // clang-format on
  }

  void captionsAreTheDesignedTexts() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QWidget* w = control(name.toLatin1());
    // The three classes below are unrelated, so at most one cast succeeds; QAbstractButton covers
    // both the push button and the radio buttons. A widget of some other kind leaves the text
    // empty and fails against any non-empty caption.
    QString shown;
    if (auto* group = qobject_cast<QGroupBox*>(w)) shown = group->title();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) shown = button->text();
    if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
    QCOMPARE(shown, caption);
  }

  void menusHoldTheItemsInOrder() {
    QMenuBar* bar = window_->menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MainMenu1"));
    // A failed QCOMPARE returns from the test function, so the size check protects the indexing
    // that follows. The same holds for the checks on the two action lists below.
    QCOMPARE(bar->actions().size(), 2);
    QMenu* configuration = bar->actions()[0]->menu();
    QMenu* regime = bar->actions()[1]->menu();
    // Object names are compared exactly as they stand here, so renaming a menu or an action has to
    // be matched in this test.
    QCOMPARE(configuration->objectName(), QStringLiteral("sdfgf1"));
    QCOMPARE(configuration->title(), QStringLiteral("Configuration"));
    QCOMPARE(regime->objectName(), QStringLiteral("Rgime1"));
    QCOMPARE(regime->title(), QString::fromUtf8("Régime"));

    // The order matters twice: it is the order shown in the menu, and the index of a row is also
    // the numeric value of its Item, as the loop checks.
    const char* const items[][2] = {
        {"PQ1", "(P , Q)  ->  (S , k)"},      {"PS1", "(P , S)  ->  (Q , k)"},
        {"Pk1", "(P, k)  ->  (Q , S)"},       {"QS1", "(Q , S)  ->  (P , k)"},
        {"Qk1", "(Q , k)  ->  (P , S)"},      {"Sk1", "(S , k)  ->  (P , Q)"},
        {"PQI1", "(P, Q , I)  -> (S, k, V)"}, {"PSI1", "(P, S, I) -> (Q, k, V)"},
        {"PkI1", "(P, k, I) -> (Q, S, V)"},   {"QSI1", "(Q, S, I) -> (P, k, V)"},
        {"QkI1", "(Q, k, I) -> (P, S, V)"},   {"SkI1", "(S, k ,I) -> (P, Q, V)"},
        {"PQV1", "(P, Q, V) -> (S, k, I)"},   {"PSV1", "(P, S, V) -> (Q, k, I)"},
        {"PkV1", "(P, k, V) -> (Q, S, I)"},   {"QSV1", "(Q, S, V) -> (P, k , I)"},
        {"QkI2", "(Q, k, V) -> (P, S , I)"},  {"SkV1", "(S, k, V) -> (P, Q, I)"},
        {"IVP1", "(I, V, P) -> (Q, S, k)"},   {"IVQ1", "(I, V, Q) -> (P, S, k)"},
        {"IVk1", "(I, V, k) -> (P, Q, S)"},
    };
    const QList<QAction*> actions = configuration->actions();
    QCOMPARE(actions.size(), 21);
    for (int i = 0; i < 21; ++i) {
      QCOMPARE(actions[i]->objectName(), QLatin1String(items[i][0]));
      QCOMPARE(actions[i]->text(), QLatin1String(items[i][1]));
      QVERIFY(actions[i]->isCheckable());
      QVERIFY(actions[i]->shortcut().isEmpty());
      // Only the first entry, PQ1, is checked at the start.
      QCOMPARE(actions[i]->isChecked(), i == 0);
      // This ties the menu position to the enum. Inserting an entry in the middle means changing
      // the menu, the Item values and the table together.
      QCOMPARE(window_->controls().configurationItem(i), static_cast<Item>(i));
    }
    const QList<QAction*> regimes = regime->actions();
    QCOMPARE(regimes.size(), 2);
    QCOMPARE(regimes[0]->objectName(), QStringLiteral("monophas1"));
    QCOMPARE(regimes[0]->text(), QString::fromUtf8("Monophasé"));
    QCOMPARE(regimes[1]->objectName(), QStringLiteral("triphas1"));
    QCOMPARE(regimes[1]->text(), QString::fromUtf8("Triphasé"));
    QVERIFY(!regimes[0]->isChecked());
    QVERIFY(regimes[1]->isChecked());
    // The same state is asked for through controls(), so the Item value has to lead to the action
    // that shows the check mark.
    QVERIFY(window_->controls().checked(Item::ThreePhase));
  }

  void startsInConfigurationPQThreePhaseAngleAndV() {
    // In the configuration (P, Q) these two groups take input; the other four are disabled as
    // whole groups.
    for (const char* name : {"GroupBoxP", "GroupBoxQ"}) QVERIFY(control(name)->isEnabled());
    for (const char* name : {"GroupBoxS", "GroupBoxPHI", "GroupBoxI", "GroupBoxV"})
      QVERIFY2(!control(name)->isEnabled(), name);
    // One enabled and one disabled group are enough to see that controls() reports the same state
    // as the widgets.
    QCOMPARE(window_->controls().enabled(Group::P), true);
    QCOMPARE(window_->controls().enabled(Group::V), false);

    for (const char* name : kFieldNames) {
      auto* edit = control<QLineEdit>(name);
      QVERIFY2(edit->text().isEmpty(), name);
      // isVisibleTo() tells whether the field would appear once the window is shown, so the window
      // need not be on screen.
      QVERIFY2(edit->isVisibleTo(window_.get()), name);
      // isEnabled() would be false for a field in a disabled group. This attribute is set only
      // when the widget itself was disabled, so enabling the group is enough to make the field
      // usable.
      QVERIFY2(!edit->testAttribute(Qt::WA_ForceDisabled), name);
    }
    // With PHI and V selected, the fields of the alternatives are read-only. They are not
    // disabled, which the loop above has checked.
    for (const char* name : {"EditK", "EditSIN", "EditTAN", "EditU"})
      QVERIFY2(control<QLineEdit>(name)->isReadOnly(), name);
    for (const char* name : {"EditP", "EditQ", "EditS", "EditPHI", "EditI", "EditV"})
      QVERIFY2(!control<QLineEdit>(name)->isReadOnly(), name);

    QVERIFY(window_->controls().checked(Radio::PHI));
    QVERIFY(window_->controls().checked(Radio::V));
    for (Radio r : {Radio::COS, Radio::SIN, Radio::TAN, Radio::U})
      QVERIFY(!window_->controls().checked(r));
    QVERIFY(control("RadioButtonU")->isVisibleTo(window_.get()));
    // GroupBoxV is disabled at the start, so only the button's own flag can show that it was not
    // disabled by itself.
    QVERIFY(!control("RadioButtonU")->testAttribute(Qt::WA_ForceDisabled));
  }

  // P and Q blue on yellow, the others red on the default field colour; the same in
  // every colour group, so a disabled field keeps them.
  void fieldsStartInTheirColours() {
    // The default colour is taken from the application's palette, so the test holds under a light
    // or a dark scheme.
    const QColor defaultBase = QApplication::palette().color(QPalette::Base);
    for (const char* name : kFieldNames) {
      // The names are C strings; wrapping them in QByteArray compares the characters instead of
      // the pointers.
      const bool input = QByteArray(name) == "EditP" || QByteArray(name) == "EditQ";
      auto* edit = control(name);
      // Qt paints a disabled widget from the Disabled group. EditS, for example, sits in a
      // disabled group box at the start and would lose its red text if only the Active group were
      // set.
      for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(colour(edit, group, QPalette::Text), input ? QColor(Qt::blue) : QColor(Qt::red));
        QCOMPARE(colour(edit, group, QPalette::Base), input ? QColor(Qt::yellow) : defaultBase);
      }
    }
  }

  void fontsAndColoursFollowTheDesign() {
    auto* client = control("GroupBox1");
    QCOMPARE(colour(window_.get(), QPalette::Active, QPalette::Window), QColor(0xD8, 0xE4, 0xF8));
    QCOMPARE(colour(client, QPalette::Active, QPalette::Window), QColor(0xD8, 0xE4, 0xF8));
    // Without this flag a plain child widget does not paint its own background, and the palette
    // colour just checked would not show.
    QVERIFY(client->autoFillBackground());
    // The group boxes take the tooltip background of the running palette, so no fixed value is
    // written here.
    const QColor infoBackground = QApplication::palette().color(QPalette::ToolTipBase);
    for (const char* name : kGroupNames) {
      QCOMPARE(colour(control(name), QPalette::Active, QPalette::Window), infoBackground);
      QVERIFY(control(name)->autoFillBackground());
    }

    const QFont form = window_->font();
    // pixelSize() is -1 for a font set in points, so this also checks that the size was given in
    // pixels and does not grow with the screen's resolution.
    QCOMPARE(form.pixelSize(), 11);
    QVERIFY(!form.bold());
    // QFont only holds the family that was asked for. QFontInfo reports the one really used after
    // matching, so a font that failed to load shows up here.
    QCOMPARE(QFontInfo(form).family(), QStringLiteral("Liberation Sans"));
    // These controls are expected to have the very font of the window, while the edits and the
    // button below have their own.
    for (const char* name : {"LabelP", "RadioButtonTAN", "GroupBoxPHI"})
      QCOMPARE(control(name)->font(), form);

    for (const char* name : {"EditP", "EditTAN", "ButtonOK"}) {
      const QFont field = control(name)->font();
      QCOMPARE(field.pixelSize(), 16);
      QVERIFY(field.bold());
      QCOMPARE(QFontInfo(field).family(), QStringLiteral("Liberation Sans"));
    }

    auto* address = control<QLabel>("Label1");
    // Only the scheme is compared, so the rest of the address can change without touching this
    // test.
    QVERIFY(address->text().startsWith(QStringLiteral("https://")));
    QCOMPARE(address->font().pixelSize(), 13);
    QVERIFY(address->font().bold());
    QCOMPARE(colour(address, QPalette::Active, QPalette::WindowText), QColor(128, 0, 128));
  }

  // The menu bar is not coloured or sized like the client area.
  void menuBarKeepsTheDesktopLook() {
    QMenuBar* bar = window_->menuBar();
    // The per-class default is compared with the bar's font, because a child widget would
    // otherwise inherit the font and palette set on the window.
    QCOMPARE(bar->font(), QApplication::font(bar));
    QCOMPARE(colour(bar, QPalette::Active, QPalette::Window),
             QApplication::palette(bar).color(QPalette::Window));
    // A native bar would move out of the window on some desktops and take up no height in it,
    // which the geometry test relies on.
    QVERIFY(!bar->isNativeMenuBar());
  }

  // The focus chain follows the design's tab order; of each group of radio buttons
  // only the checked one is a stop.
  void tabVisitsTheControlsInDesignOrder() {
    showActive();
    // P and Q are already enabled at the start; these four have to be added for the chain to be
    // complete.
    for (Group g : {Group::S, Group::PHI, Group::I, Group::V})
      window_->controls().setEnabled(g, true);
    // The expected list starts with the widget focused here. Read-only fields such as EditU and
    // EditK remain Tab stops.
    control("EditI")->setFocus();
    QCOMPARE(tabCycle(),
             QStringList({"EditI", "RadioButtonV", "EditV", "EditU", "EditP", "EditQ", "EditS",
                          "RadioButtonPHI", "EditPHI", "EditK", "EditSIN", "EditTAN", "ButtonOK"}));
  }

  void tabStopMovesToTheCheckedRadioButton() {
    showActive();
    for (Group g : {Group::PHI, Group::V}) window_->controls().setEnabled(g, true);
    window_->controls().setChecked(Radio::U, true);
    window_->controls().setChecked(Radio::TAN, true);
    // RadioButtonU now stands just before EditV, where RadioButtonV stood in the previous test,
    // and RadioButtonTAN stands before EditPHI in place of RadioButtonPHI.
    control("EditU")->setFocus();
    QCOMPARE(tabCycle(),
             QStringList({"EditU", "EditP", "EditQ", "RadioButtonTAN", "EditPHI", "EditK",
                          "EditSIN", "EditTAN", "ButtonOK", "RadioButtonU", "EditV"}));
  }

  void tabSkipsTheDisabledGroupsAtStart() {
    showActive();
    control("EditP")->setFocus();
    // Children of a disabled group cannot take the focus, so three stops remain.
    QCOMPARE(tabCycle(), QStringList({"EditP", "EditQ", "ButtonOK"}));
  }

  void opensCentredOnTheScreen() {
    window_->show();
    // Placement can involve the window manager and arrive later than show(), so the geometry is
    // read only after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    const QRect area = window_->screen()->availableGeometry();
    // The frame includes the title bar and borders, and the available area leaves out desktop
    // panels.
    const QPoint offset = window_->frameGeometry().center() - area.center();
    // The tolerance absorbs the rounding of the two centres to whole pixels. An offset of (1, -1)
    // adds up to 2 and passes; (2, 1) gives 3 and fails.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
  }

  // Every rendered size is there, in the format the window system takes as it is: handing
  // the icon over then makes no converted copy of each size.
  void windowIconHoldsEverySizeUnconverted() {
    const QIcon icon = windowIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
      // QIcon can scale a larger image down on request, so a pixmap of the right size does not
      // prove that the size is stored. The list of available sizes does.
      QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
               qPrintable(QString::number(size)));
      const QPixmap pixmap = icon.pixmap(QSize(size, size));
      QCOMPARE(pixmap.size(), QSize(size, size));
      QCOMPARE(pixmap.toImage().format(), QImage::Format_ARGB32);
    }
  }

  void applicationTitleIsTheProgramNameCapitalisedOnce_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("lower case") << "/usr/bin/ampelora" << "ampelora";
    QTest::newRow("upper case, extension") << "C:/Programmes/AMPELORA.EXE" << "Ampelora";
    // Only ".exe" is removed, and the capital after the inner dot becomes lower case:
    // "Calc.Puissance" gives "Calc.puissance".
    QTest::newRow("only the last extension") << "/opt/Calc.Puissance.exe" << "Calc.puissance";
    // The case change has to work on Unicode letters: the first É stays a capital and the last one
    // becomes é.
    QTest::newRow("accented") << QString::fromUtf8("/x/ÉTÉ") << QString::fromUtf8("Été");
    QTest::newRow("no folder") << "Ampelora" << "Ampelora";
    // clang-format on
  }

  void applicationTitleIsTheProgramNameCapitalisedOnce() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitle(path), title);
  }
};

// Generates main() with a QApplication. The .moc include must follow the class, because Q_OBJECT
// in a .cpp file needs its generated code compiled in the same file.
QTEST_MAIN(WindowLayout)
#include "window_layout_test.moc"
