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

#include "shell/form1.h"

using namespace ampelora;

namespace {

// Values are copied while the box is open, because the tests compare them after the modal call has
// returned and the box may no longer exist.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Ends as PlainText only when the box and the label inside it both say so; see the second
  // assignment in poll.
  Qt::TextFormat format = Qt::AutoText;
  QStringList buttons;
  bool okIsDefault = false;
  bool okIsEscape = false;
  bool wordWrap = false;
  bool modal = false;  // application-modal: the main window takes no input
  int width = 0;
};

// Watches for the application's modal message box, records it and closes it: with a
// click on its OK button, or with the key given. A box that the key does not close
// within a second is closed by its button and marked stuck.
class BoxCloser : public QObject {
 public:
  // Key_unknown stands for "click OK". The 5 ms timer also fires in the event loop a modal box
  // runs, so the closer can act while the test itself is blocked in showMessage or showError.
  explicit BoxCloser(Qt::Key key = Qt::Key_unknown) : key_(key) {
    connect(&timer_, &QTimer::timeout, this, &BoxCloser::poll);
    timer_.start(5);
  }

  // One entry for each box, in the order they appeared; the tests check the size to prove that
  // exactly the expected number opened.
  QList<SeenBox> boxes;
  bool stuck = false;

 private:
  // Runs on each timer tick. The first tick that finds a new box records it and sends the click or
  // key; later ticks that still find the same box only watch the time.
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    if (box == current_) {
      // Reached when the key did not close the box. Without this fallback a box that ignores the
      // key would block the test; the click lets it go on, and stuck keeps the evidence.
      if (since_.elapsed() > 1000) {
        stuck = true;
        box->button(QMessageBox::Ok)->click();
      }
      return;
    }
    // Set before the click or key is sent, so a tick that comes while the box is still closing
    // takes the branch above and does not record it twice.
    current_ = box;
    since_.start();
    SeenBox seen;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.format = box->textFormat();
    for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    seen.okIsDefault = ok != nullptr && box->defaultButton() == ok;
    seen.okIsEscape = ok != nullptr && box->escapeButton() == ok;
    // Qt gives this object name to the label that draws the message, so the wrapping and the
    // effective text format are read where they take effect.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      seen.wordWrap = label->wordWrap();
      // A label that is not plain overrides the box's own answer: box PlainText with label
      // AutoText is recorded as AutoText, and the PlainText check then fails.
      if (label->textFormat() != Qt::PlainText) seen.format = label->textFormat();
    }
    seen.width = box->width();
    seen.modal = box->isModal() && QApplication::activeModalWidget() == box;
    // Stored before the box is closed, so the entry is already there when the blocked call returns
    // to the test.
    boxes << seen;
    if (key_ == Qt::Key_unknown)
      ok->click();
    else
      QTest::keyClick(box, key_);
  }

  Qt::Key key_;
  QTimer timer_;
  // A QPointer turns null when its box is destroyed, so a second box created at the same address
  // still counts as new.
  QPointer<QMessageBox> current_;
  QElapsedTimer since_;
};

// Collects object names in menu bar order, then in item order within each menu, so comparisons
// with the result depend on order. Each entry of the bar must have a menu, and submenus are not
// searched.
QStringList checkedItems(const QMenuBar* bar) {
  QStringList names;
  for (const QAction* menu : bar->actions())
    for (const QAction* item : menu->menu()->actions())
      if (item->isChecked()) names << item->objectName();
  return names;
}

}  // namespace

// Each test, and each data row, gets its own window and box closer from init, so no test sees
// fields or marks left by another. Modal boxes are closed by closer_ in the background, and the
// tests then examine what it recorded.
class Form1Behaviour : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<BoxCloser> closer_;

  // Finds a child at any depth by object name and type. A wrong name or type ends the whole run
  // through qFatal, so callers use the result without a null check.
  template <class T = QWidget>
  T* control(const QString& name) const {
    T* found = form_->findChild<T*>(name);
    if (found == nullptr) qFatal("no control %s", qPrintable(name));
    return found;
  }
  QLineEdit* edit(const QString& name) const { return control<QLineEdit>(name); }

  // Needed before tests that check focus: hasFocus is true only in the active window, so being
  // merely shown is not enough.
  void showActive() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  // Opens the menu that holds the action and chooses the action with the mouse or
  // with the keyboard.
  void choose(const QString& name, bool byKeyboard) {
    auto* action = control<QAction>(name);
    QMenu* menu = nullptr;
    // Looks only at the direct items of each menu on the bar; an action inside a submenu would
    // leave menu null and fail the check below.
    for (QAction* top : form_->menuBar()->actions())
      if (top->menu()->actions().contains(action)) menu = top->menu();
    QVERIFY(menu != nullptr);
    // popup returns at once, unlike exec, which would block here before the click or key could be
    // sent.
    menu->popup(form_->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    if (byKeyboard) {
      // Return triggers the menu's active action, so the wanted one must be made active first.
      menu->setActiveAction(action);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      // actionGeometry is in the menu's own coordinates, as mouseClick expects, and the wait above
      // makes sure the menu is laid out.
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    // Keeps processing events until the menu is gone, so the next step does not run with a popup
    // still taking the input.
    QTRY_VERIFY(!menu->isVisible());
  }

  // Renders the control with its children into an image, so that two states can be compared pixel
  // by pixel.
  QImage look(const QString& name) const { return control(name)->grab().toImage(); }

 private slots:
  void initTestCase() {
    // A fixed style keeps the drawing the same whatever the desktop's own style is.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Ampelora"));
  }

  void init() {
    // Set again for each test because the separator tests change the default locale; expected
    // texts such as "0,6" need the French comma.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    form_ = std::make_unique<TForm1>();
    closer_ = std::make_unique<BoxCloser>();
  }

  void cleanup() {
    closer_.reset();
    form_.reset();
  }

  // --- menu items: the handler runs, the click itself never toggles a mark

  void menuClickRunsTheHandlerAndLeavesTheMarksToIt_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
  }

  void menuClickRunsTheHandlerAndLeavesTheMarksToIt() {
    QFETCH(bool, byKeyboard);
    showActive();
    QStringList start = {"PQ1", "triphas1"};
    QCOMPARE(checkedItems(form_->menuBar()), start);

    // Choosing the checked configuration keeps its mark (the handler sets it again).
    choose("PQ1", byKeyboard);
    QCOMPARE(checkedItems(form_->menuBar()), start);

    choose("PkI1", byKeyboard);
    QCOMPARE(checkedItems(form_->menuBar()), QStringList({"PkI1", "triphas1"}));
    // The mark alone would not prove that the handler ran; the enabled PHI group shows its work.
    QVERIFY(form_->enabled(Group::PHI));

    // "Triphasé" while three-phase: the handler returns at once and its mark stays.
    edit("EditV")->setText("230");
    choose("triphas1", byKeyboard);
    QCOMPARE(checkedItems(form_->menuBar()), QStringList({"PkI1", "triphas1"}));
    // The voltage handlers and a real change of regime may rewrite fields, so a surviving "230"
    // shows that nothing was redone.
    QCOMPARE(edit("EditV")->text(), QStringLiteral("230"));

    // "Monophasé": the handler sees its item unchecked and does its work.
    choose("monophas1", byKeyboard);
    QCOMPARE(checkedItems(form_->menuBar()), QStringList({"PkI1", "monophas1"}));
    QVERIFY(control("RadioButtonU")->isHidden());
    QVERIFY(edit("EditU")->isHidden());

    // "Monophasé" again: nothing changes, typed text stays.
    edit("EditV")->setText("230");
    choose("monophas1", byKeyboard);
    QCOMPARE(checkedItems(form_->menuBar()), QStringList({"PkI1", "monophas1"}));
    QCOMPARE(edit("EditV")->text(), QStringLiteral("230"));

    choose("triphas1", byKeyboard);
    QCOMPARE(checkedItems(form_->menuBar()), QStringList({"PkI1", "triphas1"}));
    QVERIFY(!control("RadioButtonU")->isHidden());
  }

  void settingAMenuMarkRunsNothing() {
    edit("EditP")->setText("5");
    form_->setChecked(Item::Sk1, true);
    form_->setChecked(Item::monophas1, true);
    // Both regimes are marked at once, as are two configurations: marks set from code are
    // independent, and clearing the other ones is left to the handlers.
    QCOMPARE(checkedItems(form_->menuBar()), QStringList({"PQ1", "Sk1", "monophas1", "triphas1"}));
    QCOMPARE(edit("EditP")->text(), QStringLiteral("5"));
    QVERIFY(!control("RadioButtonU")->isHidden());
    form_->setChecked(Item::PQ1, false);
    QVERIFY(!form_->checked(Item::PQ1));
    QVERIFY(form_->checked(Item::Sk1));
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

  void disabledGroupLooksTheSame() {
    QFETCH(QString, group);
    QFETCH(int, which);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // The focus also has to lie outside the tested group, since disabling a group that holds it
    // would move it between the two pictures.
    control("ButtonOK")->setFocus();  // no blinking cursor in the pictures
    // Texts in both colour pairs, a checked and an unchecked radio button.
    for (Field f : {Field::P, Field::Q, Field::S, Field::PHI, Field::K, Field::SIN, Field::TAN,
                    Field::I, Field::V, Field::U})
      form_->setText(f, "12,5");
    form_->setBackground(Field::K, clYellow);
    form_->setForeground(Field::K, clBlue);

    const auto g = static_cast<Group>(which);
    form_->setEnabled(g, true);
    // The reference is taken from the same group with the same contents just before it is
    // disabled, so the enabled flag is the only difference.
    const QImage enabled = look(group);
    form_->setEnabled(g, false);
    QVERIFY(!control(group)->isEnabled());
    QCOMPARE(look(group), enabled);

    // The pictures cover only the colours drawn at this moment. Comparing the palettes also covers
    // roles such as selection colours that do not show here.
    for (QWidget* child : control(group)->findChildren<QWidget*>()) {
      QVERIFY(!child->isEnabled());
      const QPalette p = child->palette();
      for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        // NoRole has a value below NColorRoles, so the loop meets it, but it names no colour to
        // compare.
        if (role == QPalette::NoRole) continue;
        QVERIFY2(p.color(QPalette::Disabled, role) == p.color(QPalette::Active, role),
                 qPrintable(child->objectName()));
      }
    }
  }

  void disabledGroupTakesNoClickFocusOrKey() {
    showActive();
    edit("EditP")->setFocus();
    QLineEdit* s = edit("EditS");

    QTest::mouseClick(s, Qt::LeftButton);
    QVERIFY(!s->hasFocus());
    s->setFocus();
    QVERIFY(!s->hasFocus());
    // These keys are sent straight to the field although it has no focus, so it is the disabled
    // state that has to refuse them.
    QTest::keyClicks(s, "12");
    QCOMPARE(s->text(), QString());

    QTest::mouseClick(control("RadioButtonCOS"), Qt::LeftButton);
    QVERIFY(!form_->checked(Radio::COS));
    QVERIFY(form_->checked(Radio::PHI));
    QVERIFY(edit("EditK")->isReadOnly());

    // The program still writes into it.
    form_->setText(Field::S, "5");
    QCOMPARE(s->text(), QStringLiteral("5"));

    // Enabled again, the same field takes the focus and the typing.
    form_->setEnabled(Group::S, true);
    // The click lands in the middle of the field, to the right of the single "5", which puts the
    // cursor after it; typing "0" therefore gives "50" and not "05".
    QTest::mouseClick(s, Qt::LeftButton);
    QVERIFY(s->hasFocus());
    QTest::keyClicks(s, "0");
    QCOMPARE(s->text(), QStringLiteral("50"));
  }

  // The enabled flag the logic reads is the control's own, not the inherited state.
  void enabledIsTheControlsOwnFlag() {
    QVERIFY(form_->enabled(Group::P));
    // GroupBox1 contains GroupBoxP, so Qt reports the inner box as disabled too, while its own
    // flag, which form_->enabled returns, is still set.
    control("GroupBox1")->setEnabled(false);
    QVERIFY(!control("GroupBoxP")->isEnabled());
    QVERIFY(form_->enabled(Group::P));
    QVERIFY(!form_->enabled(Group::S));
    control("GroupBox1")->setEnabled(true);

    // EditI keeps its own flag inside its disabled group box.
    QVERIFY(!edit("EditI")->isEnabled());
    // Qt sets WA_ForceDisabled on a widget disabled by its own setEnabled(false), not on one that
    // merely inherits the state from its parent. That tells the two cases apart here.
    QVERIFY(!edit("EditI")->testAttribute(Qt::WA_ForceDisabled));
    form_->setEnabled(Field::I, false);
    QVERIFY(edit("EditI")->testAttribute(Qt::WA_ForceDisabled));
  }

  // --- read-only fields: focus, select and copy, but no change

  void readOnlyFieldCanBeFocusedSelectedAndCopied() {
    showActive();
    choose("Pk1", false);
    QLineEdit* k = edit("EditK");
    QVERIFY(form_->readOnly(Field::K));
    form_->setText(Field::K, "0,8");

    QTest::mouseClick(k, Qt::LeftButton);
    QVERIFY(k->hasFocus());
    QTest::keyClick(k, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(k->selectedText(), QStringLiteral("0,8"));
    // Emptied first, so the text found afterwards can only come from the Ctrl+C.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(k, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0,8"));

    QTest::keyClicks(k, "9");
    QTest::keyClick(k, Qt::Key_Backspace);
    QTest::keyClick(k, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(k->text(), QStringLiteral("0,8"));

    // Tab reaches it too.
    edit("EditPHI")->setFocus();
    QTest::keyClick(edit("EditPHI"), Qt::Key_Tab);
    QVERIFY(k->hasFocus());

    form_->setReadOnly(Field::K, false);
    QVERIFY(!form_->readOnly(Field::K));
    // The text is still selected at this point, and a typed "5" would replace it. End drops the
    // selection and puts the cursor last, which gives "0,85".
    QTest::keyClick(k, Qt::Key_End);
    QTest::keyClicks(k, "5");
    QCOMPARE(k->text(), QStringLiteral("0,85"));
  }

  // --- radio buttons: the handler runs when a button becomes the checked one

  void radioHandlerRunsOnlyWhenTheButtonBecomesChecked_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("handlerRuns");
    QTest::addColumn<bool>("vChecked");
    QTest::addColumn<bool>("uChecked");
    // clang-format off
    QTest::newRow("code checks the unchecked one") << "set" << "U" << true << false << true;
    QTest::newRow("code checks the checked one") << "set" << "V" << false << true << false;
    // Leaves no button checked. Qt by itself refuses to uncheck the checked button of an exclusive
    // group, so a plain QRadioButton::setChecked(false) would not pass this row.
    QTest::newRow("code unchecks the checked one") << "unset" << "V" << false << false << false;
    QTest::newRow("code unchecks the unchecked one") << "unset" << "U" << false << true << false;
    QTest::newRow("click on the unchecked one") << "click" << "U" << true << false << true;
    QTest::newRow("click on the checked one") << "click" << "V" << false << true << false;
    QTest::newRow("space on the unchecked one") << "space" << "U" << true << false << true;
    // The target is the button that has the focus when the key is pressed. Down moves on to the
    // next button of the group and checks it, so U ends up checked.
    QTest::newRow("arrow from the checked one") << "down" << "V" << true << false << true;
    // clang-format on
  }

  void radioHandlerRunsOnlyWhenTheButtonBecomesChecked() {
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(bool, handlerRuns);
    QFETCH(bool, vChecked);
    QFETCH(bool, uChecked);
    showActive();
    // The group is disabled in a fresh window; without this the clicks and keys of the later rows
    // would not reach the buttons.
    form_->setEnabled(Group::V, true);
    // Both fields are filled as a marker: the handlers empty them, so text that survives means
    // that no handler ran.
    form_->setText(Field::V, "230");
    form_->setText(Field::U, "400");
    const Radio radio = target == "V" ? Radio::V : Radio::U;
    auto* button = control<QRadioButton>("RadioButton" + target);

    if (action == "set") form_->setChecked(radio, true);
    if (action == "unset") form_->setChecked(radio, false);
    if (action == "click") QTest::mouseClick(button, Qt::LeftButton);
    if (action == "space" || action == "down") {
      button->setFocus();
      QVERIFY(button->hasFocus());
      QTest::keyClick(button, action == "space" ? Qt::Key_Space : Qt::Key_Down);
    }

    QCOMPARE(form_->checked(Radio::V), vChecked);
    QCOMPARE(form_->checked(Radio::U), uChecked);
    // The voltage handlers empty both fields and make the chosen one writable.
    QCOMPARE(edit("EditV")->text().isEmpty(), handlerRuns);
    QCOMPARE(edit("EditU")->text().isEmpty(), handlerRuns);
    // U becomes writable only through its own handler. After "unset" on V, for example, no handler
    // has run and the field must still be read-only.
    QCOMPARE(form_->readOnly(Field::U), !(handlerRuns && uChecked));
  }

  // The one nested handler: "Monophasé" checks "V (volts)" from code, which runs its
  // handler in the middle of the regime handler.
  void regimeHandlerRunsTheVoltageHandlerInside() {
    // Brings up a configuration in which the voltage buttons can be clicked, so that U can be the
    // checked one before the regime changes.
    choose("PQV1", false);
    QTest::mouseClick(control("RadioButtonU"), Qt::LeftButton);
    QVERIFY(form_->checked(Radio::U));
    QVERIFY(!form_->readOnly(Field::U));

    choose("monophas1", false);
    // The final state must show the work of both handlers: V is checked and writable with blue on
    // yellow, and U is read-only again.
    QVERIFY(form_->checked(Radio::V));
    QVERIFY(!form_->checked(Radio::U));
    QVERIFY(!form_->readOnly(Field::V));
    QVERIFY(form_->readOnly(Field::U));
    QCOMPARE(edit("EditV")->palette().color(QPalette::Text), QColor(Qt::blue));
    QCOMPARE(edit("EditV")->palette().color(QPalette::Base), QColor(Qt::yellow));
  }

  void disabledRadioButtonKeepsItsState() {
    form_->setChecked(Radio::U, true);
    form_->setEnabled(Radio::U, false);
    QVERIFY(form_->checked(Radio::U));
    // Code can still clear the button while it is disabled; disabling only shuts out the user.
    form_->setChecked(Radio::U, false);
    QVERIFY(!form_->checked(Radio::U));
    form_->setVisible(Radio::U, false);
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
    // Tags, an ampersand and a non-ASCII letter together: interpreted as rich text, the markup
    // would vanish, and decoded with the wrong encoding, the "é" would change.
    const std::string text = "<b>1</b> & <i>é</i>";
    if (error)
      form_->showError(text);
    else
      form_->showMessage(text);
    QCOMPARE(closer_->boxes.size(), 1);
    const SeenBox& box = closer_->boxes[0];
    QCOMPARE(box.title, QStringLiteral("Ampelora"));
    QCOMPARE(box.text, QString::fromUtf8("<b>1</b> & <i>é</i>"));
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.buttons, QStringList({"OK"}));
    QVERIFY(box.okIsDefault);
    // With OK as the escape button too, Escape and Return both lead to the same button.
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
    // Replaces the clicking closer from init with one that sends the key, so that the key itself
    // has to close the boxes.
    closer_ = std::make_unique<BoxCloser>(static_cast<Qt::Key>(key));
    form_->showMessage("P et Q doivent être différents de 0 !");
    form_->showError("Division par zéro en virgule flottante.");
    QCOMPARE(closer_->boxes.size(), 2);
    // The size alone would also be 2 if the fallback click had closed the boxes after a second;
    // stuck staying false proves that the key did it.
    QVERIFY(!closer_->stuck);
  }

  void longMessageWrapsWithinHalfTheScreen() {
    showActive();
    QString words;
    // 60 times 10 characters make 600 on one line with no line breaks, so only word wrapping can
    // keep the box narrow.
    for (int i = 0; i < 60; ++i) words += QStringLiteral("puissance ");
    form_->showMessage(words.toStdString());
    QCOMPARE(closer_->boxes.size(), 1);
    QVERIFY(closer_->boxes[0].wordWrap);
    // The limit is half the available width plus 60 pixels: on a screen 1920 wide, 960 + 60 =
    // 1020.
    QVERIFY(closer_->boxes[0].width <= form_->screen()->availableGeometry().width() / 2 + 60);
  }

  // --- handlers and their failures

  void calculerRunsTheCalculationOfTheCheckedConfiguration() {
    showActive();
    QTest::keyClicks(edit("EditP"), "3");
    QTest::keyClicks(edit("EditQ"), "4");
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), 0);
    QCOMPARE(edit("EditS")->text(), QStringLiteral("5"));
    QCOMPARE(edit("EditK")->text(), QStringLiteral("0,6"));
  }

  // Both inputs are empty, so the quoted text in the message is empty too and the expected text
  // starts with two quotes. S must stay empty, since the failure comes before any result is
  // written.
  void calculerShowsAConversionErrorInTheErrorBox() {
    showActive();
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), 1);
    QCOMPARE(closer_->boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(closer_->boxes[0].text,
             QStringLiteral("'' n'est pas une valeur en virgule flottante correcte."));
    QCOMPARE(edit("EditS")->text(), QString());
    QVERIFY(form_->isVisible());
  }

  void exceptionEscapingAHandlerGoesToTheErrorBox_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("letter gets a full stop") << "Erreur interne" << "Erreur interne.";
    QTest::newRow("exclamation mark kept") << "Erreur !" << "Erreur !";
    // clang-format on
  }

  // The exception must stop at runHandler. What the handler wrote before throwing stays, as
  // nothing is rolled back, and a second handler still runs afterwards without opening another
  // box.
  void exceptionEscapingAHandlerGoesToTheErrorBox() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    bool after = false;
    form_->runHandler([&] {
      form_->setText(Field::P, "1");
      throw std::runtime_error(message.toStdString());
    });
    form_->runHandler([&] { after = true; });
    QCOMPARE(closer_->boxes.size(), 1);
    QCOMPARE(closer_->boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(closer_->boxes[0].text, shown);
    QCOMPARE(edit("EditP")->text(), QStringLiteral("1"));
    QVERIFY(after);
  }

  // --- field operations

  void fieldTextsRoundTripExactly() {
    // Covers an empty text, blanks at both ends and non-ASCII characters: setText and text must
    // neither trim nor normalise, and must use UTF-8 both ways.
    const std::string texts[] = {"", "  12,5 ", "Déphasage (°)", "+Inf", "1E-5"};
    for (const std::string& t : texts) {
      form_->setText(Field::TAN, t);
      QCOMPARE(form_->text(Field::TAN), t);
    }
    edit("EditTAN")->setText(QString::fromUtf8("µ 3"));
    QCOMPARE(form_->text(Field::TAN), std::string("µ 3"));
  }

  void fieldColoursAreTheFieldsPaletteInEveryGroup() {
    form_->setBackground(Field::S, Rgb{1, 2, 3});
    form_->setForeground(Field::S, Rgb{4, 5, 6});
    const QPalette p = edit("EditS")->palette();
    // Checked in all three groups because the S group starts disabled; a colour set only for
    // Active would not appear on a disabled field.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      QCOMPARE(p.color(group, QPalette::Base), QColor(1, 2, 3));
      QCOMPARE(p.color(group, QPalette::Text), QColor(4, 5, 6));
    }
    // Hidden, a field keeps its text and colours.
    form_->setText(Field::S, "7");
    form_->setVisible(Field::S, false);
    QVERIFY(edit("EditS")->isHidden());
    form_->setVisible(Field::S, true);
    QCOMPARE(edit("EditS")->text(), QStringLiteral("7"));
    QCOMPARE(edit("EditS")->palette().color(QPalette::Base), QColor(1, 2, 3));
  }

  void decimalSeparatorFollowsTheCurrentLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("fr_FR") << "fr_FR" << ',';
    QTest::newRow("en_US") << "en_US" << '.';
    QTest::newRow("de_DE") << "de_DE" << ',';
    QTest::newRow("C") << "C" << '.';
  }

  // The window was built under the French locale in init and the default changes only now, so the
  // separator has to be looked up at each call and not kept from construction.
  void decimalSeparatorFollowsTheCurrentLocale() {
    QFETCH(QString, locale);
    QFETCH(char, separator);
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(form_->decimalSeparator(), separator);
  }

  // Under en_US, √(1.5² + 2²) = √6.25 = 2.5, written with a point. After the switch to fr_FR the
  // unchanged "1.5" is no longer a valid number, so the same click ends in the error box.
  void calculationWritesWithTheCurrentSeparator() {
    form_->setText(Field::P, "1.5");
    form_->setText(Field::Q, "2");
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), 0);
    QCOMPARE(edit("EditS")->text(), QStringLiteral("2.5"));
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    QTest::mouseClick(control("ButtonOK"), Qt::LeftButton);
    QCOMPARE(closer_->boxes.size(), 1);
    QCOMPARE(closer_->boxes[0].text,
             QStringLiteral("'1.5' n'est pas une valeur en virgule flottante correcte."));
  }
};

// Supplies a main that creates the QApplication and runs the private slots, with init and cleanup
// around each test row. A Q_OBJECT class defined in a .cpp file also needs its moc output included
// after it.
QTEST_MAIN(Form1Behaviour)
#include "form1_behaviour_test.moc"
