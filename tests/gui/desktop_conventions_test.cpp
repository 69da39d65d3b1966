// SPDX-License-Identifier: GPL-3.0-or-later
// What a desktop user takes for granted of the window: Enter presses the focused button,
// Qt's own texts are French, the menus mark only the checked item, the keyboard focus
// stays on a field that can take typing after a menu choice, and under a dark colour
// scheme every text stays readable.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "scenarios/user_input.h"
#include "shell/classic_style.h"
#include "shell/look.h"
#include "shell/startup.h"
#include "support/box_recorder.h"
#include "support/window_fixture.h"

using ampelora::scenarios::UserInput;
using ampelora::testing::BoxRecorder;

namespace {

// The quantity fields in tab order.
const QStringList kFieldsInTabOrder = {"EditI", "EditV",   "EditU", "EditP",   "EditQ",
                                       "EditS", "EditPHI", "EditK", "EditSIN", "EditTAN"};

// A dark scheme as a desktop hands it over: every role of the palette set.
QPalette darkPalette(const QColor& window, const QColor& text, const QColor& base,
                     const QColor& toolTip) {
  QPalette p(window);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::ToolTipBase, toolTip);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  return p;
}

// Pixels of the square at the left of a menu item, where the check indicator goes, that
// stand out from the item's background.
int inkInCheckColumn(const QImage& image, const QRect& item, qreal ratio) {
  // Inside the menu's frame, which runs along the left edge of every item.
  const QRect column = QRectF(QPointF(item.left() + 2, item.top() + 1) * ratio,
                              QSizeF(item.height() * 0.8 - 2, item.height() - 2) * ratio)
                           .toRect();
  const QRgb background = image.pixel(column.topLeft() + QPoint(1, 1));
  int ink = 0;
  for (int y = column.top(); y <= column.bottom(); ++y)
    for (int x = column.left(); x <= column.right(); ++x)
      if (qGray(image.pixel(x, y)) < qGray(background) - 40 ||
          qGray(image.pixel(x, y)) > qGray(background) + 40)
        ++ink;
  return ink;
}

}  // namespace

class DesktopConventions : public QObject, ampelora::testing::WindowFixture {
  Q_OBJECT

 private:
  std::unique_ptr<BoxRecorder> boxes_;
  std::unique_ptr<UserInput> input_;
  QPalette desktop_;  // the application's palette, restored after each test

  void start() {
    createWindow();
    showActive();
    input_ = std::make_unique<UserInput>(window_.get());
  }

  // The first field in tab order that takes the focus now.
  QString firstReachableField() const {
    for (const QString& name : kFieldsInTabOrder) {
      QLineEdit* f = field(name);
      if (f->isEnabled() && f->isVisible()) return name;
    }
    return {};
  }

 private slots:
  void initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setApplicationName(QStringLiteral("Ampelora"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVERIFY(installFrenchQtTexts());
  }

  void init() {
    desktop_ = QApplication::palette();
    boxes_ = std::make_unique<BoxRecorder>();
  }

  void cleanup() {
    input_.reset();
    boxes_.reset();
    destroyWindow();
    QApplication::setPalette(desktop_);
  }

  // --- the "Calculer" button and the keyboard

  void keysOnTheFocusedButtonCalculateOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
  }

  void keysOnTheFocusedButtonCalculateOnce() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    start();
    // P = Q = 0 is refused: one message box for each calculation that runs.
    input_->type(field("EditP"), QStringLiteral("0"));
    input_->type(field("EditQ"), QStringLiteral("0"));
    auto* button = control<QPushButton>("ButtonOK");
    button->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(boxes_->boxes.size(), std::size_t{1});
    QCOMPARE(boxes_->boxes.front().text,
             QString::fromUtf8("P et Q doivent être différents de 0 !"));

    // A number typed then Enter: the calculation uses it.
    boxes_->boxes.clear();
    input_->type(field("EditP"), QStringLiteral("3"));
    input_->type(field("EditQ"), QStringLiteral("4"));
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(boxes_->boxes.empty());
    QCOMPARE(field("EditS")->text(), QStringLiteral("5"));
  }

  void enterWithAModifierOrInAFieldCalculatesNothing_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in P") << "EditP" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Enter in Q") << "EditQ" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Ctrl+Return on the button")
        << "ButtonOK" << int(Qt::Key_Return) << int(Qt::ControlModifier);
  }

  void enterWithAModifierOrInAFieldCalculatesNothing() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    start();
    input_->type(field("EditP"), QStringLiteral("0"));
    input_->type(field("EditQ"), QStringLiteral("0"));
    QWidget* target = control(focus);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QApplication::processEvents();
    QVERIFY(boxes_->boxes.empty());
    QVERIFY(field("EditS")->text().isEmpty());
  }

  // The focused button carries a frame of its own that an unfocused one lacks, whatever
  // the scheme.
  void focusedButtonShowsAFocusFrame_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void focusedButtonShowsAFocusFrame() {
    QFETCH(bool, dark);
    if (dark)
      QApplication::setPalette(
          darkPalette(QColor(53, 53, 53), QColor(230, 230, 230), QColor(35, 35, 35), Qt::black));
    start();
    auto* button = control<QPushButton>("ButtonOK");
    field("EditP")->setFocus();
    const QImage plain = button->grab().toImage();
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());
    const QImage focused = button->grab().toImage();
    // Along the frame's line, 4 pixels inside the edge, the pixels change to the text
    // colour, which stands out from the button face.
    const QColor text = button->palette().color(QPalette::ButtonText);
    const qreal r = focused.devicePixelRatio();
    const int y = qRound(4 * r);
    int marked = 0;
    for (int x = qRound(10 * r); x < qRound((button->width() - 10) * r); ++x)
      if (focused.pixel(x, y) != plain.pixel(x, y) && QColor(focused.pixel(x, y)) == text) ++marked;
    QVERIFY2(marked > button->width() * r / 4, qPrintable(QString::number(marked)));
  }

  // --- Qt's texts

  void fieldContextMenuIsFrench() {
    start();
    QLineEdit* edit = field("EditP");
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QStringList texts;
    for (const QAction* a : menu->actions())
      if (!a->isSeparator()) texts << a->text().section(u'\t', 0, 0).remove(u'&');
    menu->close();
    QCOMPARE(texts, QStringList({"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer",
                                 "Tout sélectionner"}));
  }

  // --- menus

  // Only the checked item shows something in the check column: its mark.
  void menusMarkOnlyTheCheckedItem_data() {
    QTest::addColumn<QString>("menu");
    QTest::newRow("Configuration") << "sdfgf1";
    QTest::newRow("Régime") << "Rgime1";
  }

  void menusMarkOnlyTheCheckedItem() {
    QFETCH(QString, menu);
    start();
    auto* popup = control<QMenu>(menu);
    popup->popup(window_->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    popup->setActiveAction(nullptr);  // no item highlighted under the pointer
    const QImage image = popup->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    for (QAction* item : popup->actions()) {
      const int ink = inkInCheckColumn(image, popup->actionGeometry(item), ratio);
      if (item->isChecked())
        QVERIFY2(ink > 4 * ratio * ratio, qPrintable(item->objectName()));
      else
        QVERIFY2(ink == 0, qPrintable(item->objectName() + ": " + QString::number(ink)));
    }
    popup->close();
  }

  // The menu bar's overflow icon, made only when first drawn, is the base style's own.
  void menuBarOverflowIconIsMadeWhenDrawn() {
    const QStyle* base = ClassicStyle::instance()->baseStyle();
    const QIcon deferred =
        ClassicStyle::instance()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon own = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QVERIFY(!own.isNull());
    for (const int size : {16, 32}) {
      const QImage drawn = deferred.pixmap(size).toImage();
      QVERIFY(!drawn.isNull());
      QCOMPARE(drawn, own.pixmap(size).toImage());
    }
  }

  // --- keyboard focus after a menu choice

  // From the focus on "P", each configuration chosen from the menu, then the single-phase
  // and three-phase regimes: the focus is on a field that takes typing, "P" while it
  // still does, otherwise the first such field in tab order; typed digits land in it.
  void focusStaysOnAReachableFieldAfterEachChoice_data() {
    QTest::addColumn<QStringList>("items");
    for (const char* item :
         {"PQ1",  "PS1",  "Pk1",  "QS1",  "Qk1",  "Sk1",  "PQI1", "PSI1", "PkI1", "QSI1", "QkI1",
          "SkI1", "PQV1", "PSV1", "PkV1", "QSV1", "QkI2", "SkV1", "IVP1", "IVQ1", "IVk1"})
      QTest::newRow(item) << QStringList({item, "monophas1", "triphas1"});
  }

  void focusStaysOnAReachableFieldAfterEachChoice() {
    QFETCH(QStringList, items);
    start();
    field("EditP")->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), field("EditP"));
    for (const QString& item : items) {
      QWidget* before = QApplication::focusWidget();
      const bool beforeReachable = before->isEnabled() && before->isVisible();
      QVERIFY(input_->clickMenuItem(control<QAction>(item)));
      auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      QVERIFY2(focused != nullptr, qPrintable(item));
      QVERIFY2(focused->isEnabled() && focused->isVisible(), qPrintable(item));
      const bool kept = beforeReachable && before->isEnabled() && before->isVisible();
      QCOMPARE(focused->objectName(), kept ? before->objectName() : firstReachableField());
      if (!focused->isReadOnly()) {
        QTest::keyClicks(focused, QStringLiteral("12"));
        QVERIFY2(focused->text().endsWith(QStringLiteral("12")), qPrintable(item));
      }
    }
  }

  // A focused control that stays reachable keeps the focus.
  void focusOnTheButtonStaysThere() {
    start();
    auto* button = control<QPushButton>("ButtonOK");
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(input_->clickMenuItem(control<QAction>("IVk1")));
    QCOMPARE(QApplication::focusWidget(), button);
  }

  // --- dark colour schemes

  // Every text against what it is drawn on, computed from the palettes the window's
  // controls use: the captions and labels on the group boxes, the radio buttons (their
  // circles are drawn in their text colour), the address on the form, the outputs on the
  // default field colour. The input colours are the logic's and carry their own
  // background.
  void darkSchemeKeepsEveryTextReadable_data() {
    QTest::addColumn<QPalette>("desktop");
    QTest::newRow("dark tool tips") << darkPalette(QColor(49, 54, 59), QColor(239, 240, 241),
                                                   QColor(35, 38, 41), QColor(49, 54, 59));
    QTest::newRow("light tool tips") << darkPalette(QColor(53, 53, 53), QColor(255, 255, 255),
                                                    QColor(42, 42, 42), QColor(255, 255, 220));
    QTest::newRow("white tool tips, white text")
        << darkPalette(QColor(30, 30, 30), QColor(220, 220, 220), QColor(60, 60, 60), Qt::white);
    QTest::newRow("grey on grey") << darkPalette(QColor(70, 70, 70), QColor(200, 200, 200),
                                                 QColor(90, 90, 90), QColor(80, 80, 80));
  }

  void darkSchemeKeepsEveryTextReadable() {
    QFETCH(QPalette, desktop);
    QApplication::setPalette(desktop);
    createWindow();

    const auto colour = [this](const char* name, QPalette::ColorRole role) {
      return control(name)->palette().color(QPalette::Active, role);
    };
    const auto check = [&](const char* text, QPalette::ColorRole textRole, const char* ground,
                           QPalette::ColorRole groundRole) {
      const double ratio = look::contrast(colour(text, textRole), colour(ground, groundRole));
      QVERIFY2(ratio >= 4.5,
               qPrintable(QStringLiteral("%1 on %2: %3").arg(text, ground).arg(ratio)));
    };
    for (const char* group :
         {"GroupBoxP", "GroupBoxQ", "GroupBoxS", "GroupBoxPHI", "GroupBoxI", "GroupBoxV"})
      check(group, QPalette::WindowText, group, QPalette::Window);
    check("LabelP", QPalette::WindowText, "GroupBoxP", QPalette::Window);
    check("LabelQ", QPalette::WindowText, "GroupBoxQ", QPalette::Window);
    check("LabelS", QPalette::WindowText, "GroupBoxS", QPalette::Window);
    check("LabelI", QPalette::WindowText, "GroupBoxI", QPalette::Window);
    for (const char* radio :
         {"RadioButtonPHI", "RadioButtonCOS", "RadioButtonSIN", "RadioButtonTAN"}) {
      check(radio, QPalette::WindowText, "GroupBoxPHI", QPalette::Window);
      check(radio, QPalette::WindowText, radio, QPalette::Base);  // the dot in its circle
    }
    for (const char* radio : {"RadioButtonV", "RadioButtonU"})
      check(radio, QPalette::WindowText, "GroupBoxV", QPalette::Window);
    check("Label1", QPalette::WindowText, "GroupBox1", QPalette::Window);
    for (const char* name :
         {"EditS", "EditPHI", "EditK", "EditSIN", "EditTAN", "EditI", "EditV", "EditU"})
      check(name, QPalette::Text, name, QPalette::Base);
    QCOMPARE(colour("EditP", QPalette::Base), QColor(Qt::yellow));
    QCOMPARE(colour("EditP", QPalette::Text), QColor(Qt::blue));
  }
};

QTEST_MAIN(DesktopConventions)
#include "desktop_conventions_test.moc"
