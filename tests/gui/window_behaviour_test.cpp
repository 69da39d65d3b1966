// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window behaves under user input and under the logic's operations:
// menu check marks, disabled group boxes, read-only fields, the radio button rule,
// the two modal boxes, the "Calculer" button and the decimal separator.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "support/box_recorder.h"
#include "support/window_fixture.h"

using namespace ampelora;
using ampelora::testing::BoxRecorder;
using ampelora::testing::SeenBox;

namespace {

// Lists names in menu bar order, not in the order of the choices, and the expected lists below
// rely on that. Looks one level deep and needs a menu behind each top-level action.
QStringList checkedItems(const QMenuBar* bar) {
  QStringList names;
  for (const QAction* menu : bar->actions())
    for (const QAction* item : menu->menu()->actions())
      if (item->isChecked()) names << item->objectName();
  return names;
}

}  // namespace

// Each test gets a new window and a new box recorder. Tests act either on the widgets, as a user
// would, or through window_->controls(), as the logic does, and then check the effect on the other
// side too. Handlers are mostly observed by what they leave behind: marks, emptied fields,
// read-only flags and recorded boxes.
class WindowBehaviour : public QObject, ampelora::testing::WindowFixture {
  Q_OBJECT

 private:
  // Has to exist before a box opens: showMessage() and showError() are modal, and the tests read
  // the recorded boxes once those calls have returned.
  std::unique_ptr<BoxRecorder> closer_;

  // Opens the menu that holds the action and chooses the action with the mouse or
  // with the keyboard.
  void choose(const QString& name, bool byKeyboard) {
    auto* action = control<QAction>(name);
    QMenu* menu = nullptr;
    for (QAction* top : window_->menuBar()->actions())
      if (top->menu()->actions().contains(action)) menu = top->menu();
    // A failed check here leaves only choose(); the calling test goes on to its next line.
    QVERIFY(menu != nullptr);
    // popup() returns at once, unlike exec(), so the test can go on and send the input itself.
    menu->popup(window_->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    if (byKeyboard) {
      // Return triggers the menu's active action, so the wanted one is made active first.
      menu->setActiveAction(action);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    // Waits until the menu has closed, so that the next input does not land in it.
    QTRY_VERIFY(!menu->isVisible());
  }

  // Renders the control with its children into an image, so two states can be compared pixel by
  // pixel.
  QImage look(const QString& name) const { return control(name)->grab().toImage(); }

 private slots:
  void initTestCase() {
    // Fusion is drawn by Qt itself, which keeps pictures and palettes independent of the desktop's
    // native style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Ampelora"));
  }

  void init() {
    // Set again before each test, because the separator tests change the default locale. Texts
    // such as "0,6" depend on it.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    createWindow();
    closer_ = std::make_unique<BoxRecorder>();
  }

  // Undoes init() in reverse: the recorder goes while the window still exists.
  void cleanup() {
    closer_.reset();
    destroyWindow();
  }

  // --- menu items: the handler runs, the click itself never toggles a mark

  void menuClickRunsTheHandlerAndLeavesTheMarksToIt_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
  }

  // The steps build on one another, each starting from the marks the previous one left. A
  // checkable action normally toggles when triggered, so choosing a checked item again would lose
  // its mark if the handler did not have the last word.
  void menuClickRunsTheHandlerAndLeavesTheMarksToIt() {
    QFETCH(bool, byKeyboard);
    showActive();
    QStringList start = {"PQ1", "triphas1"};
    QCOMPARE(checkedItems(window_->menuBar()), start);

    // Choosing the checked configuration keeps its mark (the handler sets it again).
    choose("PQ1", byKeyboard);
    QCOMPARE(checkedItems(window_->menuBar()), start);

    choose("PkI1", byKeyboard);
    // The configuration mark moves from PQ1 to PkI1 while the regime mark stays; the enabled PHI
    // group shows that the handler did its work too.
    QCOMPARE(checkedItems(window_->menuBar()), QStringList({"PkI1", "triphas1"}));
    QVERIFY(window_->controls().enabled(Group::PHI));

    // "Triphasé" while three-phase: the handler returns at once and its mark stays.
    field("EditV")->setText("230");
    choose("triphas1", byKeyboard);
    QCOMPARE(checkedItems(window_->menuBar()), QStringList({"PkI1", "triphas1"}));
    // The typed 230 is the probe: it survives only if the handler left the voltage fields alone.
    QCOMPARE(field("EditV")->text(), QStringLiteral("230"));

    // "Monophasé": the handler sees its item unchecked and does its work.
    choose("monophas1", byKeyboard);
    QCOMPARE(checkedItems(window_->menuBar()), QStringList({"PkI1", "monophas1"}));
    // isHidden() reads the widget's own flag, so the answer does not depend on whether its parents
    // are on screen.
    QVERIFY(control("RadioButtonU")->isHidden());
    QVERIFY(field("EditU")->isHidden());

    // "Monophasé" again: nothing changes, typed text stays.
    field("EditV")->setText("230");
    choose("monophas1", byKeyboard);
    QCOMPARE(checkedItems(window_->menuBar()), QStringList({"PkI1", "monophas1"}));
    QCOMPARE(field("EditV")->text(), QStringLiteral("230"));

    choose("triphas1", byKeyboard);
    QCOMPARE(checkedItems(window_->menuBar()), QStringList({"PkI1", "triphas1"}));
    QVERIFY(!control("RadioButtonU")->isHidden());
  }

  // Marks set by the program are plain state. Had the handler for "Monophasé" run, it would have
  // hidden RadioButtonU.
  void settingAMenuMarkRunsNothing() {
    field("EditP")->setText("5");
    window_->controls().setChecked(Item::Sk, true);
    window_->controls().setChecked(Item::SinglePhase, true);
    // Both regime marks are on at once: setting one does not clear the other, so exclusivity is
    // left to the handlers.
    QCOMPARE(checkedItems(window_->menuBar()),
             QStringList({"PQ1", "Sk1", "monophas1", "triphas1"}));
    QCOMPARE(field("EditP")->text(), QStringLiteral("5"));
    QVERIFY(!control("RadioButtonU")->isHidden());
    window_->controls().setChecked(Item::PQ, false);
    QVERIFY(!window_->controls().checked(Item::PQ));
    QVERIFY(window_->controls().checked(Item::Sk));
  }

  // --- disabled group boxes: unchanged look, unreachable contents

  void disabledGroupLooksTheSame_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("which");
    QTest::newRow("P") << "GroupBoxP" << int(Group::P);
    QTest::newRow("Q") << "GroupBoxQ" << int(Group::Q);
    QTest::newRow("S") << "GroupBoxS" << int(Group::S);
    QTest::newRow("PHI") << "GroupBoxPHI" << int(Group::PHI);
    QTest::newRow("I") << "GroupBoxI" << int(Group::I);
    QTest::newRow("V") << "GroupBoxV" << int(Group::V);
  }

  // Takes a picture of the group enabled and one disabled and requires them to be identical, then
  // checks the palettes behind them, which also covers colours that the pictures do not happen to
  // show.
  void disabledGroupLooksTheSame() {
    QFETCH(QString, group);
    QFETCH(int, which);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    control("ButtonOK")->setFocus();  // no blinking cursor in the pictures
    // Texts in both colour pairs, a checked and an unchecked radio button.
    for (Field f : kAllFields) window_->controls().setText(f, "12,5");
    // Gives one field the second colour pair, so the comparison is not limited to the colours the
    // fields start with.
    window_->controls().setBackground(Field::K, kYellow);
    window_->controls().setForeground(Field::K, kBlue);

    const auto g = static_cast<Group>(which);
    // Enabled explicitly first, since some groups, S for one, start disabled and the first picture
    // would then show the wrong state.
    window_->controls().setEnabled(g, true);
    const QImage enabled = look(group);
    window_->controls().setEnabled(g, false);
    // Without this check the pictures would also match if disabling had done nothing.
    QVERIFY(!control(group)->isEnabled());
    QCOMPARE(look(group), enabled);

    for (QWidget* child : control(group)->findChildren<QWidget*>()) {
      QVERIFY(!child->isEnabled());
      const QPalette p = child->palette();
      for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        // NoRole lies within the counted range but stands for no colour, so it is passed over.
        if (role == QPalette::NoRole) continue;
        QVERIFY2(p.color(QPalette::Disabled, role) == p.color(QPalette::Active, role),
                 qPrintable(child->objectName()));
      }
    }
  }

  // Uses GroupBoxS, which is disabled in the starting configuration, and tries the mouse, the
  // focus and the keyboard in turn before enabling it.
  void disabledGroupTakesNoClickFocusOrKey() {
    showActive();
    field("EditP")->setFocus();
    QLineEdit* s = field("EditS");

    QTest::mouseClick(s, Qt::LeftButton);
    QVERIFY(!s->hasFocus());
    s->setFocus();
    QVERIFY(!s->hasFocus());
    // The keys are sent straight to the field, so this tests that the disabled field itself drops
    // them, not merely that the focus is elsewhere.
    QTest::keyClicks(s, "12");
    QCOMPARE(s->text(), QString());

    QTest::mouseClick(control("RadioButtonCOS"), Qt::LeftButton);
    QVERIFY(!window_->controls().checked(Radio::COS));
    // PHI is still the checked button and EditK still read-only, so the click neither moved the
    // choice nor had a side effect.
    QVERIFY(window_->controls().checked(Radio::PHI));
    QVERIFY(field("EditK")->isReadOnly());

    // The program still writes into it.
    window_->controls().setText(Field::S, "5");
    QCOMPARE(s->text(), QStringLiteral("5"));

    // Enabled again, the same field takes the focus and the typing.
    window_->controls().setEnabled(Group::S, true);
    // The click lands in the middle of the field, beyond its single character, so the caret stands
    // after the 5 and typing 0 gives 50, not 05.
    QTest::mouseClick(s, Qt::LeftButton);
    QVERIFY(s->hasFocus());
    QTest::keyClicks(s, "0");
    QCOMPARE(s->text(), QStringLiteral("50"));
  }

  // The enabled flag the logic reads is the control's own, not the inherited state.
  void enabledIsTheControlsOwnFlag() {
    QVERIFY(window_->controls().enabled(Group::P));
    // GroupBox1 encloses GroupBoxP. Disabling it makes isEnabled() false for the inner box, yet
    // the interface must go on reporting the inner box's own flag as true.
    control("GroupBox1")->setEnabled(false);
    QVERIFY(!control("GroupBoxP")->isEnabled());
    QVERIFY(window_->controls().enabled(Group::P));
    QVERIFY(!window_->controls().enabled(Group::S));
    control("GroupBox1")->setEnabled(true);

    // EditI keeps its own flag inside its disabled group box.
    QVERIFY(!field("EditI")->isEnabled());
    // Qt sets WA_ForceDisabled when a widget is disabled by its own setEnabled(false), not when it
    // merely inherits the state. That tells the two cases apart while isEnabled() is false in
    // both.
    QVERIFY(!field("EditI")->testAttribute(Qt::WA_ForceDisabled));
    window_->controls().setEnabled(Field::I, false);
    QVERIFY(field("EditI")->testAttribute(Qt::WA_ForceDisabled));
  }

  // --- read-only fields: focus, select and copy, but no change

  void readOnlyFieldCanBeFocusedSelectedAndCopied() {
    showActive();
    choose("Pk1", false);
    QLineEdit* k = field("EditK");
    QVERIFY(window_->controls().readOnly(Field::K));
    // Read-only binds the user alone; the program can still set the text.
    window_->controls().setText(Field::K, "0,8");

    QTest::mouseClick(k, Qt::LeftButton);
    QVERIFY(k->hasFocus());
    QTest::keyClick(k, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(k->selectedText(), QStringLiteral("0,8"));
    // Emptied first, so that the text found afterwards can only come from this copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(k, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0,8"));

    // The whole text is still selected here, so an accepted 9 would replace it and leave "9".
    QTest::keyClicks(k, "9");
    QTest::keyClick(k, Qt::Key_Backspace);
    QTest::keyClick(k, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(k->text(), QStringLiteral("0,8"));

    // Tab reaches it too.
    field("EditPHI")->setFocus();
    QTest::keyClick(field("EditPHI"), Qt::Key_Tab);
    QVERIFY(k->hasFocus());

    window_->controls().setReadOnly(Field::K, false);
    QVERIFY(!window_->controls().readOnly(Field::K));
    // End drops any selection and puts the caret last. With the text still selected, the 5 would
    // replace it instead of giving "0,85".
    QTest::keyClick(k, Qt::Key_End);
    QTest::keyClicks(k, "5");
    QCOMPARE(k->text(), QStringLiteral("0,85"));
  }

  // --- radio buttons: the handler runs when a button becomes the checked one

  void radioHandlerRunsOnlyWhenTheButtonBecomesChecked_data() {
    // V is the checked button at the start of each row. The target is the button acted on, which
    // is not always the one that ends up checked.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("handlerRuns");
    QTest::addColumn<bool>("vChecked");
    QTest::addColumn<bool>("uChecked");
    // clang-format off
    QTest::newRow("code checks the unchecked one") << "set" << "U" << true << false << true;
    QTest::newRow("code checks the checked one") << "set" << "V" << false << true << false;
    // Leaves neither button checked. Qt's own exclusive buttons refuse to have the checked one
    // unchecked, so the window has to allow this explicitly.
    QTest::newRow("code unchecks the checked one") << "unset" << "V" << false << false << false;
    QTest::newRow("code unchecks the unchecked one") << "unset" << "U" << false << true << false;
    QTest::newRow("click on the unchecked one") << "click" << "U" << true << false << true;
    QTest::newRow("click on the checked one") << "click" << "V" << false << true << false;
    QTest::newRow("space on the unchecked one") << "space" << "U" << true << false << true;
    // The key goes to V, but the arrow moves the choice to its neighbour, so U ends up checked and
    // its handler runs.
    QTest::newRow("arrow from the checked one") << "down" << "V" << true << false << true;
    // clang-format on
  }

  // Both voltage fields are filled beforehand, which makes a handler run visible: the fields are
  // empty afterwards if it ran and keep 230 and 400 if it did not.
  void radioHandlerRunsOnlyWhenTheButtonBecomesChecked() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(bool, handlerRuns);
    QFETCH(bool, vChecked);
    QFETCH(bool, uChecked);
    showActive();
    // Clicks and keys reach the two buttons only while their group is enabled.
    window_->controls().setEnabled(Group::V, true);
    window_->controls().setText(Field::V, "230");
    window_->controls().setText(Field::U, "400");
    const Radio radio = target == "V" ? Radio::V : Radio::U;
    auto* button = control<QRadioButton>("RadioButton" + target);

    if (action == "set") window_->controls().setChecked(radio, true);
    if (action == "unset") window_->controls().setChecked(radio, false);
    if (action == "click") QTest::mouseClick(button, Qt::LeftButton);
    if (action == "space" || action == "down") {
      // The key is meant for the focused button, so a refused focus has to fail here and not as a
      // puzzling result later.
      button->setFocus();
      QVERIFY(button->hasFocus());
      QTest::keyClick(button, action == "space" ? Qt::Key_Space : Qt::Key_Down);
    }

    QCOMPARE(window_->controls().checked(Radio::V), vChecked);
    QCOMPARE(window_->controls().checked(Radio::U), uChecked);
    // The voltage handlers empty both fields and make the chosen one writable.
    QCOMPARE(field("EditV")->text().isEmpty(), handlerRuns);
    QCOMPARE(field("EditU")->text().isEmpty(), handlerRuns);
    // U is writable only after its own handler ran. Checking U gives true && true, so read-only is
    // false; unchecking V gives false && false, so U stays read-only.
    QCOMPARE(window_->controls().readOnly(Field::U), !(handlerRuns && uChecked));
  }

  // The one nested handler: "Monophasé" checks "V (volts)" from code, which runs its
  // handler in the middle of the regime handler.
  void regimeHandlerRunsTheVoltageHandlerInside() {
    choose("PQV1", false);
    // Moves the choice away from V first. A radio handler runs only on a change, so with V already
    // checked the regime handler would set it without running the nested one.
    QTest::mouseClick(control("RadioButtonU"), Qt::LeftButton);
    QVERIFY(window_->controls().checked(Radio::U));
    QVERIFY(!window_->controls().readOnly(Field::U));

    choose("monophas1", false);
    QVERIFY(window_->controls().checked(Radio::V));
    QVERIFY(!window_->controls().checked(Radio::U));
    // The voltage handler's effects have to outlast the rest of the regime handler: V writable in
    // its input colours, U read-only.
    QVERIFY(!window_->controls().readOnly(Field::V));
    QVERIFY(window_->controls().readOnly(Field::U));
    QCOMPARE(field("EditV")->palette().color(QPalette::Text), QColor(Qt::blue));
    QCOMPARE(field("EditV")->palette().color(QPalette::Base), QColor(Qt::yellow));
  }

  // Disabling keeps the user out but leaves the state alone: the button stays checked, and the
  // program can still uncheck it.
  void disabledRadioButtonKeepsItsState() {
    window_->controls().setChecked(Radio::U, true);
    window_->controls().setEnabled(Radio::U, false);
    QVERIFY(window_->controls().checked(Radio::U));
    window_->controls().setChecked(Radio::U, false);
    QVERIFY(!window_->controls().checked(Radio::U));
    window_->controls().setVisible(Radio::U, false);
    QVERIFY(control("RadioButtonU")->isHidden());
  }

  // --- the two modal boxes

  void boxesShowPlainTextWithOneOkButton_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("icon");
    QTest::newRow("message") << false << int(QMessageBox::NoIcon);
    QTest::newRow("error") << true << int(QMessageBox::Critical);
  }

  void boxesShowPlainTextWithOneOkButton() {
    QFETCH(bool, error);
    QFETCH(int, icon);
    showActive();
    // Holds tags, an ampersand and a non-ASCII letter. All must appear as typed, whereas Qt's
    // automatic format would take the tags for rich text.
    const std::string text = "<b>1</b> & <i>é</i>";
    if (error)
      window_->controls().showError(text);
    else
      window_->controls().showMessage(text);
    QCOMPARE(closer_->boxes.size(), std::size_t{1});
    const SeenBox& box = closer_->boxes[0];
    QCOMPARE(box.title, QStringLiteral("Ampelora"));
    QCOMPARE(box.text, QString::fromUtf8("<b>1</b> & <i>é</i>"));
    // The format is checked on the box and on the label inside it, since the label does the
    // drawing.
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.labelFormat, Qt::PlainText);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QStringList({"OK"}));
    // One button serves as both default and escape button, so Enter and Escape both close the box.
    QVERIFY(box.okIsDefault);
    QVERIFY(box.okIsEscape);
    QVERIFY(box.modal);
  }

  void boxesCloseWithEnterOrEscape_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }

  void boxesCloseWithEnterOrEscape() {
    QFETCH(int, key);
    showActive();
    // Replaces the recorder from init() with one given the key under test. The new one is built
    // before the old one is destroyed, so the two exist together for a moment.
    closer_ = std::make_unique<BoxRecorder>(static_cast<Qt::Key>(key));
    window_->controls().showMessage("P et Q doivent être différents de 0 !");
    window_->controls().showError("Division par zéro en virgule flottante.");
    // Two recorded boxes mean that the first call returned and let the second box open.
    QCOMPARE(closer_->boxes.size(), std::size_t{2});
    QVERIFY(!closer_->stuck);
  }

  void longMessageWrapsWithinHalfTheScreen() {
    showActive();
    QString words;
    // Sixty repeats of ten characters make 600, too long for one line within half a usual screen.
    for (int i = 0; i < 60; ++i) words += QStringLiteral("puissance ");
    window_->controls().showMessage(words.toStdString());
    QCOMPARE(closer_->boxes.size(), std::size_t{1});
    QVERIFY(closer_->boxes[0].wordWrap);
    // The 60 pixels are slack on top of half the available width: on a screen 1920 wide the limit
    // is 960 + 60 = 1020.
    QVERIFY(closer_->boxes[0].width <= window_->screen()->availableGeometry().width() / 2 + 60);
  }

  // --- handlers and their failures

  void calculerRunsTheCalculationOfTheCheckedConfiguration() {
    // With P = 3 and Q = 4, S is the square root of 9 + 16, which is 5, and k is 3 / 5, written
    // "0,6" with the French comma.
    showActive();
    QTest::keyClicks(field("EditP"), "3");
    QTest::keyClicks(field("EditQ"), "4");
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), std::size_t{0});
    QCOMPARE(field("EditS")->text(), QStringLiteral("5"));
    QCOMPARE(field("EditK")->text(), QStringLiteral("0,6"));
  }

  // P and Q are left empty, so the conversion fails on an empty text, which the message shows
  // between its quotes. The calculation stops before S is written and the window stays open.
  void calculerShowsAConversionErrorInTheErrorBox() {
    showActive();
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), std::size_t{1});
    QCOMPARE(closer_->boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(closer_->boxes[0].text,
             QStringLiteral("'' n'est pas une valeur en virgule flottante correcte."));
    QCOMPARE(field("EditS")->text(), QString());
    QVERIFY(window_->isVisible());
  }

  void exceptionEscapingAHandlerGoesToTheErrorBox_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("letter gets a full stop") << "Erreur interne" << "Erreur interne.";
    QTest::newRow("exclamation mark kept") << "Erreur !" << "Erreur !";
    // clang-format on
  }

  void exceptionEscapingAHandlerGoesToTheErrorBox() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    bool after = false;
    // Writes a field before throwing, to show that the work done up to the exception is kept and
    // not rolled back.
    window_->runHandler([&] {
      window_->controls().setText(Field::P, "1");
      throw std::runtime_error(message.toStdString());
    });
    // A failed handler must not stop later ones: this one still runs and opens no second box.
    window_->runHandler([&] { after = true; });
    QCOMPARE(closer_->boxes.size(), std::size_t{1});
    QCOMPARE(closer_->boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(closer_->boxes[0].text, shown);
    QCOMPARE(field("EditP")->text(), QStringLiteral("1"));
    QVERIFY(after);
  }

  // --- field operations

  void fieldTextsRoundTripExactly() {
    // Covers an empty text, outer spaces, non-ASCII letters and number forms. The window must
    // neither trim nor reformat them, since the logic reads back exactly what it wrote.
    const std::string texts[] = {"", "  12,5 ", "Déphasage (°)", "+Inf", "1E-5"};
    for (const std::string& t : texts) {
      window_->controls().setText(Field::TAN, t);
      QCOMPARE(window_->controls().text(Field::TAN), t);
    }
    // The other direction: a text put in by the widget reaches the logic as UTF-8.
    field("EditTAN")->setText(QString::fromUtf8("µ 3"));
    QCOMPARE(window_->controls().text(Field::TAN), std::string("µ 3"));
  }

  void fieldColoursAreTheFieldsPaletteInEveryGroup() {
    // Six different numbers, so swapped channels or a background mixed up with a foreground would
    // show.
    window_->controls().setBackground(Field::S, Rgb{1, 2, 3});
    window_->controls().setForeground(Field::S, Rgb{4, 5, 6});
    const QPalette p = field("EditS")->palette();
    // Qt keeps separate colours per palette group. If only the active one were set, a field would
    // change its look when the window lost the focus or its group was disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      QCOMPARE(p.color(group, QPalette::Base), QColor(1, 2, 3));
      QCOMPARE(p.color(group, QPalette::Text), QColor(4, 5, 6));
    }
    // Hidden, a field keeps its text and colours.
    window_->controls().setText(Field::S, "7");
    window_->controls().setVisible(Field::S, false);
    QVERIFY(field("EditS")->isHidden());
    window_->controls().setVisible(Field::S, true);
    QCOMPARE(field("EditS")->text(), QStringLiteral("7"));
    QCOMPARE(field("EditS")->palette().color(QPalette::Base), QColor(1, 2, 3));
  }

  void decimalSeparatorFollowsTheCurrentLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("fr_FR") << "fr_FR" << ',';
    QTest::newRow("en_US") << "en_US" << '.';
    QTest::newRow("de_DE") << "de_DE" << ',';
    QTest::newRow("C") << "C" << '.';
  }

  void decimalSeparatorFollowsTheCurrentLocale() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    // The locale changes after the window was built, so the separator has to be looked up at each
    // call and not remembered from construction.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(window_->controls().decimalSeparator(), separator);
  }

  // The same input under two locales. With en_US, "1.5" is a number and S is the square root of
  // 2.25 + 4, which is 2.5. Back in French the point is no longer accepted, so the second click
  // opens the error box with the text it could not convert.
  void calculationWritesWithTheCurrentSeparator() {
    window_->controls().setText(Field::P, "1.5");
    window_->controls().setText(Field::Q, "2");
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), std::size_t{0});
    QCOMPARE(field("EditS")->text(), QStringLiteral("2.5"));
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), std::size_t{1});
    QCOMPARE(closer_->boxes[0].text,
             QStringLiteral("'1.5' n'est pas une valeur en virgule flottante correcte."));
  }
};

QTEST_MAIN(WindowBehaviour)
#include "window_behaviour_test.moc"
