// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technologies see of the main window: the name, role and states of every
// control, the labels tied to their fields, the focus announced Tab after Tab, and the
// keyboard routes into the radio buttons and the menu bar.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "support/window_fixture.h"

using namespace ampelora;

namespace {

// One row of kControls. The data-driven test reads all three members, the completeness test just
// the object name. The strings are literals, so the raw pointers stay valid for the whole run.
struct Expected {
  const char* object;
  // Read with fromUtf8: a Latin-1 reading would turn the "é" of "Déphasage" into two characters
  // and the comparison would fail.
  const char* name;  // UTF-8
  QAccessible::Role role;
};

// Every control of the client area in tab order, with the name a screen reader says.
// The client area itself is an unnamed grouping.
// clang-format off
const Expected kControls[] = {
    {"GroupBox1",      "",                             QAccessible::Grouping},
    {"Label1",         "https://ampelora.example.org", QAccessible::StaticText},
    {"GroupBoxI",      "Courant efficace de ligne",    QAccessible::Grouping},
    {"LabelI",         "I (A)",                        QAccessible::StaticText},
    {"EditI",          "I (A)",                        QAccessible::EditableText},
    {"GroupBoxV",      "Tension efficace",             QAccessible::Grouping},
    {"RadioButtonV",   "V (volts)",                    QAccessible::RadioButton},
    {"RadioButtonU",   "U (volts)",                    QAccessible::RadioButton},
    {"EditV",          "V (volts)",                    QAccessible::EditableText},
    {"EditU",          "U (volts)",                    QAccessible::EditableText},
    {"GroupBoxP",      "Puissance active consommée",   QAccessible::Grouping},
    {"LabelP",         "P (W)",                        QAccessible::StaticText},
    {"EditP",          "P (W)",                        QAccessible::EditableText},
    {"GroupBoxQ",      "Puissance réactive consommée", QAccessible::Grouping},
    {"LabelQ",         "Q (var)",                      QAccessible::StaticText},
    {"EditQ",          "Q (var)",                      QAccessible::EditableText},
    {"GroupBoxS",      "Puissance apparente",          QAccessible::Grouping},
    {"LabelS",         "S (VA)",                       QAccessible::StaticText},
    {"EditS",          "S (VA)",                       QAccessible::EditableText},
    {"GroupBoxPHI",    "Facteur de puissance (k)",     QAccessible::Grouping},
    {"RadioButtonPHI", "Déphasage (°)",                QAccessible::RadioButton},
    {"RadioButtonCOS", "Facteur de puissance",         QAccessible::RadioButton},
    {"RadioButtonSIN", "Sinus du déphasage",           QAccessible::RadioButton},
    {"RadioButtonTAN", "Tangente du déphasage",        QAccessible::RadioButton},
    {"EditPHI",        "Déphasage (°)",                QAccessible::EditableText},
    {"EditK",          "Facteur de puissance",         QAccessible::EditableText},
    {"EditSIN",        "Sinus du déphasage",           QAccessible::EditableText},
    {"EditTAN",        "Tangente du déphasage",        QAccessible::EditableText},
    {"ButtonOK",       "Calculer",                     QAccessible::Button},
};
// clang-format on

QString nameOf(const QObject* object) {
  // Qt's query takes a non-const object, hence the cast. The interface belongs to Qt's
  // accessibility cache and must not be deleted here.
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QObject*>(object));
  return iface != nullptr ? iface->text(QAccessible::Name) : QStringLiteral("<none>");
}

// The state is a copy taken at the moment of the call, so it has to be fetched again after each
// change. The object must have an interface: the pointer is used unchecked.
QAccessible::State stateOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->state();
}

}  // namespace

// QObject has to stay the first base, as moc requires. The fixture is a private base whose members
// the tests use directly.
class Accessibility : public QObject, ampelora::testing::WindowFixture {
  Q_OBJECT

 private:
  // Press and release with no key between them: a menu bar reacts to Alt alone, on its release.
  // The release carries no modifier because the key is already up by then. This stands outside the
  // slots so that QtTest does not run it as a test.
  static void pressAlt(QWidget* widget) {
    QTest::keyPress(widget, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(widget, Qt::Key_Alt, Qt::NoModifier);
  }

 private slots:
  // Set once, before the first window exists. Keyboard behaviour such as Alt reaching the menu bar
  // depends on the style, so the desktop's own style could change the results.
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  // QtTest runs init and cleanup around each test function and, for a data-driven one, around each
  // row. The 29 rows of kControls therefore build 29 windows, and a state changed by one test does
  // not reach the next.
  void init() { createWindow(); }
  void cleanup() { destroyWindow(); }

  void controlsCarryTheirNamesAndRoles_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    // The role travels as an int, which the data table can hold without registering a type. The
    // test converts the interface's role the same way and must fetch the column as int too.
    QTest::addColumn<int>("role");
    // The object name doubles as the row name, so one control can be run alone, for example
    // controlsCarryTheirNamesAndRoles:EditPHI.
    for (const Expected& e : kControls)
      QTest::newRow(e.object) << e.object << QString::fromUtf8(e.name) << int(e.role);
  }

  void controlsCarryTheirNamesAndRoles() {
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(int, role);
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(control(object.toLatin1().constData()));
    // QVERIFY leaves the function when it fails, so the lines below do not dereference a null
    // interface.
    QVERIFY(iface != nullptr && iface->isValid());
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
  }

  // A control added later without a name would be silent for a screen reader.
  void everyControlOfTheClientAreaIsListedAndNamed() {
    QStringList listed;
    for (const Expected& e : kControls) listed << QLatin1String(e.object);
    QStringList found;
    // The search is recursive, so it reaches the fields and labels inside the inner group boxes,
    // and also any helper widget that Qt might create inside a control.
    for (QWidget* w : control("GroupBox1")->findChildren<QWidget*>()) {
      found << w->objectName();
      if (w->objectName() != QLatin1String("GroupBox1"))
        QVERIFY2(!nameOf(w).isEmpty(), qPrintable(w->objectName()));
    }
    // findChildren returns descendants, not the object it is called on, while kControls lists
    // GroupBox1 too. Its name is expected to be empty, so it also escapes the check for a name.
    found << QStringLiteral("GroupBox1");
    // One list is in tab order, the other in object tree order. Sorting leaves a comparison of
    // contents, which fails for a widget missing from the table as well as for a row without a
    // widget.
    listed.sort();
    found.sort();
    QCOMPARE(found, listed);
  }

  void windowAndMenusAreNamed() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
    QCOMPARE(window->role(), QAccessible::Window);
    // The whole title is compared, including its four spaces and the version number, so a change
    // to either has to be repeated here.
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Ampelora    1.0.3"));

    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window_->menuBar());
    QCOMPARE(bar->role(), QAccessible::MenuBar);
    QStringList menus;
    for (int i = 0; i < bar->childCount(); ++i) {
      QCOMPARE(bar->child(i)->role(), QAccessible::MenuItem);
      menus << bar->child(i)->text(QAccessible::Name);
    }
    QCOMPARE(menus, QStringList({"Configuration", QString::fromUtf8("Régime")}));

    // The items are named by their captions; the check mark is exposed.
    for (QAction* top : window_->menuBar()->actions()) {
      QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(top->menu());
      // Equal counts let the loop pair child i with action i. A separator would count as an action
      // as well, and would then have to pass the item checks below.
      QCOMPARE(menu->childCount(), top->menu()->actions().size());
      for (int i = 0; i < menu->childCount(); ++i) {
        const QAction* action = top->menu()->actions().at(i);
        QAccessibleInterface* item = menu->child(i);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QCOMPARE(item->text(QAccessible::Name), action->text());
        QVERIFY(item->state().checkable);
        // State members are bit-fields, while QCOMPARE takes references to two values of the same
        // type, hence the conversion to bool.
        QCOMPARE(bool(item->state().checked), action->isChecked());
      }
    }
  }

  // No caption holds a mnemonic and no item has a shortcut: Alt+letter does nothing,
  // and the label buddies below add no shortcut either.
  void nothingHasAShortcutOrAcceleratorLetter() {
    for (const QAction* a : window_->findChildren<QAction*>()) {
      QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
      // mnemonic() finds the letter marked by an ampersand: "&File" would give Alt+F, a caption
      // without one gives an empty sequence.
      QVERIFY2(QKeySequence::mnemonic(a->text()).isEmpty(), qPrintable(a->text()));
    }
    for (QWidget* w : window_->findChildren<QWidget*>()) {
      // Starts empty for each widget, and an empty caption has no mnemonic, so classes without a
      // caption, such as line edits, pass. Push buttons and radio buttons are both covered by
      // QAbstractButton.
      QString caption;
      if (auto* label = qobject_cast<QLabel*>(w)) caption = label->text();
      if (auto* button = qobject_cast<QAbstractButton*>(w)) caption = button->text();
      if (auto* group = qobject_cast<QGroupBox*>(w)) caption = group->title();
      QVERIFY2(QKeySequence::mnemonic(caption).isEmpty(), qPrintable(w->objectName()));
    }
  }

  // Each label is tied to its field both ways, so a screen reader relates them.
  void labelsAreTiedToTheirFields() {
    // The fields for V, U and the power factor are absent because radio buttons stand beside them
    // instead of labels.
    const char* const pairs[][2] = {
        {"LabelP", "EditP"}, {"LabelQ", "EditQ"}, {"LabelS", "EditS"}, {"LabelI", "EditI"}};
    for (const auto& [label, field] : pairs) {
      QAccessibleInterface* labelIface = QAccessible::queryAccessibleInterface(control(label));
      QAccessibleInterface* fieldIface = QAccessible::queryAccessibleInterface(control(field));
      // Labelled by its label and, as every control in a captioned box, by the box.
      QList<QObject*> labelledBy;
      for (const auto& relation : fieldIface->relations(QAccessible::Label))
        labelledBy << relation.first->object();
      // Exactly two relations, and the next two checks find two different objects among them, so
      // nothing else may label the field.
      QCOMPARE(labelledBy.size(), 2);
      QVERIFY(labelledBy.contains(labelIface->object()));
      QVERIFY(labelledBy.contains(control(field)->parentWidget()));
      const auto labels = labelIface->relations(QAccessible::Labelled);
      QCOMPARE(labels.size(), 1);
      QCOMPARE(labels.first().first->object(), fieldIface->object());
    }
  }

  // readOnly comes from the field itself and follows every change the logic makes;
  // disabled follows the group box; checked follows the radio buttons.
  void statesFollowTheControls() {
    // Compares what is exposed with the widgets themselves. A failing QVERIFY2 returns from the
    // lambda alone: the failure is recorded, but the test goes on after the call.
    const auto check = [this] {
      for (const char* name : kFieldNames) {
        auto* field = control<QLineEdit>(name);
        const QAccessible::State state = stateOf(field);
        QVERIFY2(bool(state.readOnly) == field->isReadOnly(), name);
        QVERIFY2(bool(state.disabled) == !field->isEnabled(), name);
        // Expected of disabled fields too: EditPHI is disabled during the first call.
        QVERIFY2(state.focusable, name);
      }
      for (QRadioButton* radio : window_->findChildren<QRadioButton*>())
        QVERIFY2(bool(stateOf(radio).checked) == radio->isChecked(),
                 qPrintable(radio->objectName()));
    };

    check();
    // Fixed expectations are needed besides check(), which would also pass if the controls
    // themselves did not change. At the start EditPHI is disabled yet not read-only: the two
    // states are independent.
    QVERIFY(stateOf(control("EditK")).readOnly);
    QVERIFY(!stateOf(control("EditPHI")).readOnly);
    QVERIFY(stateOf(control("EditPHI")).disabled);
    QVERIFY(!stateOf(control("EditP")).disabled);

    window_->controls().setEnabled(Group::PHI, true);
    // Choosing COS swaps the roles: EditK becomes writable and EditPHI read-only, though still
    // enabled.
    window_->controls().setChecked(Radio::COS, true);
    check();
    QVERIFY(!stateOf(control("EditK")).readOnly);
    QVERIFY(stateOf(control("EditPHI")).readOnly);
    QVERIFY(!stateOf(control("EditPHI")).disabled);
    QVERIFY(stateOf(control("RadioButtonCOS")).checked);

    window_->controls().setReadOnly(Field::P, true);
    QVERIFY(stateOf(control("EditP")).readOnly);
  }

  // Tab walks the controls in the design's tab order; what a screen reader says at each
  // step is the name and role of the control reached, which reports itself focused.
  void tabOrderIsHeardControlByControl() {
    showActive();
    // Tab skips disabled controls, so these groups have to be enabled for their fields to be
    // heard.
    for (Group g : {Group::S, Group::PHI, Group::I, Group::V})
      window_->controls().setEnabled(g, true);
    control("EditI")->setFocus();

    QStringList heard;
    // One full turn: ten fields, one button and the checked radio button of each of the two groups
    // make 13 stops, the last being EditI where the walk began. Read-only fields are stops as
    // well.
    for (int i = 0; i < 13; ++i) {
      // The key goes to whatever holds the focus now, so each step starts where the last one
      // ended.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QAccessibleInterface* iface =
          QAccessible::queryAccessibleInterface(QApplication::focusWidget());
      QVERIFY(iface->state().focused);
      heard << QStringLiteral("%1 [%2]")
                   .arg(iface->text(QAccessible::Name))
                   .arg(iface->role() == QAccessible::EditableText  ? "edit"
                        : iface->role() == QAccessible::RadioButton ? "radio"
                                                                    : "button");
    }
    QCOMPARE(heard, QStringList({
                        "V (volts) [radio]",
                        "V (volts) [edit]",
                        "U (volts) [edit]",
                        "P (W) [edit]",
                        "Q (var) [edit]",
                        "S (VA) [edit]",
                        QString::fromUtf8("Déphasage (°) [radio]"),
                        QString::fromUtf8("Déphasage (°) [edit]"),
                        "Facteur de puissance [edit]",
                        "Sinus du déphasage [edit]",
                        "Tangente du déphasage [edit]",
                        "Calculer [button]",
                        "I (A) [edit]",
                    }));

    // One step back from EditI shows that the order wraps round in this direction too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), control("ButtonOK"));
  }

  // Within a group the arrow keys move to the next radio button and check it, which
  // runs its handler; Tab then leaves from the newly checked button.
  void arrowKeysChooseTheRadioButtonInItsGroup() {
    showActive();
    window_->controls().setEnabled(Group::PHI, true);
    window_->controls().setEnabled(Group::V, true);

    control("RadioButtonPHI")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), control("RadioButtonCOS"));
    QVERIFY(window_->controls().checked(Radio::COS));
    // The writable field proves that the button's handler ran, beyond the change of the check
    // mark.
    QVERIFY(!window_->controls().readOnly(Field::K));
    // Two steps, from COS over SIN to TAN, so that the Up below has to land on SIN.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), control("RadioButtonTAN"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), control("RadioButtonSIN"));
    QVERIFY(window_->controls().checked(Radio::SIN));
    QVERIFY(!window_->controls().readOnly(Field::SIN));
    QVERIFY(window_->controls().readOnly(Field::K));
    // Tab passes over the unchecked TAN button, next in the table, and goes straight to the first
    // field of the group.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), control("EditPHI"));

    control("RadioButtonV")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), control("RadioButtonU"));
    QVERIFY(window_->controls().checked(Radio::U));
    QVERIFY(!window_->controls().readOnly(Field::U));
    QVERIFY(window_->controls().readOnly(Field::V));
  }

  // Alt alone moves the focus to the menu bar; the arrow keys move between the menus
  // and open them, Enter chooses an item, Escape gives the focus back.
  void altLeadsToTheMenusByKeyboard() {
    showActive();
    QMenuBar* bar = window_->menuBar();
    auto* editP = control("EditP");
    editP->setFocus();

    pressAlt(editP);
    QCOMPARE(QApplication::focusWidget(), bar);
    QCOMPARE(bar->activeAction()->text(), QStringLiteral("Configuration"));
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->activeAction()->text(), QString::fromUtf8("Régime"));
    QTest::keyClick(bar, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), editP);
    // The first round must leave the menu bar inactive and the focus on editP, because the second
    // round begins with Alt sent to that field again.
    QVERIFY(bar->activeAction() == nullptr);

    pressAlt(editP);
    QTest::keyClick(bar, Qt::Key_Down);
    // Down opened the menu of the active entry, Configuration, with its first item selected. The
    // menu is its own popup window, so the following keys are sent to it and not to the bar.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->objectName(), QStringLiteral("sdfgf1"));
    QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("PQ1"));
    QTest::keyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction()->objectName(), QStringLiteral("PS1"));
    QTest::keyClick(menu, Qt::Key_Return);
    // The menu may close a little after the key, so this polls until it is hidden.
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(window_->controls().checked(Item::PS));
    // PS takes the check mark from PQ: the items exclude each other.
    QVERIFY(!window_->controls().checked(Item::PQ));
    QVERIFY(window_->controls().enabled(Group::S));
  }
};

// The macro supplies main() with an application object. The moc output is included after it
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(Accessibility)
#include "accessibility_test.moc"
