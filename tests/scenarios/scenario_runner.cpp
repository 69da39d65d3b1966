// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenario_runner.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "scenario_parser.h"
#include "shell/main_window.h"
#include "support/box_recorder.h"
#include "user_input.h"

namespace ampelora::scenarios {
namespace {

// Plays a parsed scenario against a real main window and reports each line that does not hold.
// Actions go through UserInput as mouse and key events, while expectations read the controls
// directly or take message boxes from the BoxRecorder's queue. That queue links the two: an action
// fills it, and its boxes have to be expected before the next action or the end of the scenario. A
// failure is printed with the current line number and play goes on, so one run can report several.
constexpr QRgb kYellow = 0xFFFF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kRed = 0xFF0000;

// Gives the form "#FFFF00"; QColor drops the alpha byte of a QRgb.
std::string hex(QRgb rgb) { return QColor(rgb).name(QColor::HexRgb).toUpper().toStdString(); }

std::string yesNo(bool b) { return b ? "yes" : "no"; }

// The words for NoIcon and Critical are those expectBox uses for what it expects, so both halves
// of a failure message read alike.
std::string boxKind(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::NoIcon:
      return "message box";
    case QMessageBox::Critical:
      return "error box";
    case QMessageBox::Information:
      return "box with the information icon";
    case QMessageBox::Warning:
      return "box with the warning icon";
    case QMessageBox::Question:
      return "box with the question icon";
  }
  return "box";
}

std::string describe(const testing::SeenBox& box) {
  return boxKind(box.icon) + " " + quotedText(box.text.toStdString());
}

// Good for one scenario: passed_ never returns to true, and the window lives only while run()
// does.
class Run {
 public:
  Run(std::string path, std::ostream& out) : path_(std::move(path)), out_(out) {}

  bool run(const std::vector<Line>& lines) {
    // The default locale is process-wide and a scenario can change it, so each run sets it again,
    // before the window is built.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
    form_ = std::make_unique<MainWindow>();
    form_->show();
    (void)QTest::qWaitForWindowActive(form_.get(), 1000);
    UserInput input(form_.get());
    // Points at a local of run(), so act() may use it only while run() is playing lines.
    input_ = &input;

    for (const Line& line : lines) {
      line_ = line.number;
      if (!line.statement) {
        fail(line.error);
        continue;
      }
      perform(*line.statement);
    }
    // The boxes of the last action have no later action to flush them.
    reportUncheckedBoxes();

    form_->close();
    form_.reset();
    QCoreApplication::processEvents();
    return passed_;
  }

 private:
  void fail(const std::string& message) {
    out_ << path_ << ':' << line_ << ": " << message << '\n';
    passed_ = false;
  }

  // A box nobody checked fails at the line of the action that opened it.
  void reportUncheckedBoxes() {
    const int current = line_;
    while (!boxes_.boxes.empty()) {
      const testing::SeenBox box = boxes_.boxes.front();
      boxes_.boxes.pop_front();
      // Zero is the recorder's starting value: the box was shown before any action had set a line.
      line_ = box.line > 0 ? box.line : current;
      fail("expected no box, found unexpected " + describe(box));
    }
    line_ = current;
  }

  // The control with that object name: the window itself, or one of its widgets,
  // menus or menu items.
  QObject* find(const std::string& name) {
    const QString objectName = QString::fromStdString(name);
    if (form_->objectName() == objectName) return form_.get();
    QObject* found = nullptr;
    // Several objects may share a name. A menu wins at once, then a widget over a non-widget such
    // as an action, then the first one found. A miss is reported here, so callers just stop on
    // null.
    for (QObject* o : form_->findChildren<QObject*>(objectName)) {
      if (qobject_cast<QMenu*>(o) != nullptr) return o;
      if (found == nullptr || (o->isWidgetType() && !found->isWidgetType())) found = o;
    }
    if (found == nullptr) fail("unknown control " + name);
    return found;
  }

  void perform(const Statement& s) {
    switch (s.verb) {
      case Verb::kLocale:
      case Verb::kClick:
      case Verb::kType:
        // Flushing before the new action keeps its boxes apart from those of the previous one; a
        // locale line counts as an action too.
        reportUncheckedBoxes();
        boxes_.line = line_;
        act(s);
        return;
      case Verb::kExpectMessage:
      case Verb::kExpectError:
        expectBox(s);
        return;
      case Verb::kExpectText:
      case Verb::kExpectProperty:
        if (QObject* control = find(s.name)) {
          if (s.verb == Verb::kExpectText) {
            expectText(s, control);
          } else {
            expectProperty(s, control);
          }
        }
        return;
    }
  }

  void act(const Statement& s) {
    if (s.verb == Verb::kLocale) {
      const QLocale locale(QString::fromStdString(s.name));
      // QLocale turns a name it does not know into the C locale, so getting C without asking for
      // "C" means the name was wrong. The default locale then stays as it was.
      if (locale.language() == QLocale::C && s.name != "C") {
        fail("unknown locale " + s.name);
      } else {
        QLocale::setDefault(locale);
      }
      return;
    }
    QObject* control = find(s.name);
    if (control == nullptr) return;
    if (s.verb == Verb::kType) {
      if (auto* field = qobject_cast<QLineEdit*>(control)) {
        input_->type(field, QString::fromStdString(s.text));
      } else {
        fail(s.name + " is not an edit field");
      }
      return;
    }
    if (qobject_cast<QMenu*>(control) != nullptr) {
      fail(s.name + " is a menu: click one of its items");
    } else if (auto* action = qobject_cast<QAction*>(control)) {
      // False means only that no path leads from the menu bar to the item. A disabled or hidden
      // item is no failure here; its missing effect is left to later expectations.
      if (!input_->clickMenuItem(action)) fail(s.name + " is not in the window's menus");
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      input_->click(button);
    } else {
      fail(s.name + " cannot be clicked: it is neither a button nor a menu item");
    }
  }

  void expectBox(const Statement& s) {
    const bool error = s.verb == Verb::kExpectError;
    const std::string expected =
        std::string(error ? "error box " : "message box ") + quotedText(s.text);
    if (boxes_.boxes.empty()) {
      fail("expected " + expected + ", found no box");
      return;
    }
    // The oldest box is taken off even if it does not match, so a wrong box is reported once and
    // not again as unexpected. Only icon and text count: a box with the warning icon matches
    // neither kind of expectation.
    const testing::SeenBox box = boxes_.boxes.front();
    boxes_.boxes.pop_front();
    const QMessageBox::Icon icon = error ? QMessageBox::Critical : QMessageBox::NoIcon;
    if (box.icon != icon || box.text.toStdString() != s.text) {
      fail("expected " + expected + ", found " + describe(box));
    }
  }

  void expectText(const Statement& s, QObject* control) {
    auto* field = qobject_cast<QLineEdit*>(control);
    if (field == nullptr) {
      fail(s.name + " is not an edit field");
      return;
    }
    const std::string text = field->text().toStdString();
    // An exact comparison of the UTF-8 text: spaces and decimal separators count.
    if (text != s.text) {
      fail("expected " + s.name + " " + quotedText(s.text) + ", found " + quotedText(text));
    }
  }

  void expectProperty(const Statement& s, QObject* control) {
    const std::string property(propertyName(s.property));
    std::string expected, found, problem;
    switch (s.property) {
      case Property::kReadOnly:
      case Property::kEnabled:
      case Property::kChecked:
      case Property::kVisible: {
        const std::optional<bool> flag = readFlag(s.property, control);
        if (!flag) {
          problem = s.name + " has no " + property + " state";
          break;
        }
        expected = yesNo(s.flag);
        found = yesNo(*flag);
        break;
      }
      case Property::kColours:
      case Property::kBackground:
      case Property::kForeground: {
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget == nullptr) {
          problem = s.name + " has no colours";
          break;
        }
        // An edit field is painted with its base and text colours, other widgets with
        // their background and foreground roles; in the colour group they show now.
        const auto* field = qobject_cast<QLineEdit*>(widget);
        const QPalette palette = widget->palette();
        // rgb() carries an opaque alpha byte, so yellow arrives as 0xFFFFFF00; the mask makes it
        // equal to kYellow.
        const QRgb background =
            palette.color(field ? QPalette::Base : widget->backgroundRole()).rgb() & 0xFFFFFF;
        const QRgb foreground =
            palette.color(field ? QPalette::Text : widget->foregroundRole()).rgb() & 0xFFFFFF;
        if (s.property == Property::kColours) {
          const bool input = s.colours == ColourSet::kInput;
          expected = input ? "input" : "output";
          const auto colours = [&] {
            return "background " + hex(background) + ", text " + hex(foreground);
          };
          // Only a full match makes found equal to expected; the other branches add the actual
          // colours. With "input" expected, white with red gives "output (background #FFFFFF, text
          // #FF0000)", and yellow with red, which is neither set, gives just the two colours.
          if (background == (input ? kYellow : kWhite) && foreground == (input ? kBlue : kRed)) {
            found = expected;
          } else if (background == kYellow && foreground == kBlue) {
            found = "input (" + colours() + ")";
          } else if (background == kWhite && foreground == kRed) {
            found = "output (" + colours() + ")";
          } else {
            found = colours();
          }
        } else {
          expected = hex(s.rgb);
          found = hex(s.property == Property::kBackground ? background : foreground);
        }
        break;
      }
      case Property::kCaption: {
        const std::optional<QString> caption = readCaption(control);
        if (!caption) {
          problem = s.name + " has no caption";
          break;
        }
        expected = quotedText(s.text);
        found = quotedText(caption->toStdString());
        break;
      }
    }
    // Must come before the comparison: with a problem set, expected and found are both still
    // empty, so they would compare equal and the line would pass.
    if (!problem.empty()) {
      fail(problem);
    } else if (expected != found) {
      fail("expected " + s.name + " " + property + " " + expected + ", found " + found);
    }
  }

  // The control's own flag; a menu answers for its entry in the menu bar.
  static std::optional<bool> readFlag(Property p, QObject* control) {
    // The popup itself is hidden while the menu is closed, so its own visibility would say nothing
    // about the entry.
    if (auto* menu = qobject_cast<QMenu*>(control)) control = menu->menuAction();
    auto* action = qobject_cast<QAction*>(control);
    auto* widget = qobject_cast<QWidget*>(control);
    switch (p) {
      case Property::kReadOnly:
        if (auto* field = qobject_cast<QLineEdit*>(control)) return field->isReadOnly();
        return std::nullopt;
      case Property::kEnabled:
        if (action) return action->isEnabled();
        // This attribute is set by disabling the widget itself, so a field inside a disabled group
        // box still reads as enabled.
        if (widget) return !widget->testAttribute(Qt::WA_ForceDisabled);
        return std::nullopt;
      case Property::kChecked:
        if (action) return action->isChecked();
        if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->isChecked();
        // A group box that is not checkable has no checked state, which is reported as a problem
        // instead of as "no".
        if (auto* group = qobject_cast<QGroupBox*>(control); group && group->isCheckable()) {
          return group->isChecked();
        }
        return std::nullopt;
      case Property::kVisible:
        if (action) return action->isVisible();
        // Tells whether the widget itself was hidden, whatever the state of its parents.
        if (widget) return !widget->isHidden();
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  static std::optional<QString> readCaption(QObject* control) {
    // Menus come first because a QMenu is also a window, and the last test would return its window
    // title. Texts are returned raw, with any '&' that marks a shortcut letter.
    if (auto* menu = qobject_cast<QMenu*>(control)) return menu->title();
    if (auto* action = qobject_cast<QAction*>(control)) return action->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* widget = qobject_cast<QWidget*>(control); widget && widget->isWindow()) {
      return widget->windowTitle();
    }
    return std::nullopt;
  }

  std::string path_;
  std::ostream& out_;
  std::unique_ptr<MainWindow> form_;
  // Installs its event filter on construction, so the QApplication must exist before a Run is
  // made; boxes shown while the window is being built are caught too.
  testing::BoxRecorder boxes_;
  UserInput* input_ = nullptr;
  int line_ = 0;
  bool passed_ = true;
};

}  // namespace

bool runScenarioFile(const std::string& path, std::ostream& out) {
  std::ifstream file(path, std::ios::binary);
  std::string content(std::istreambuf_iterator<char>(file), {});
  // A failed open leaves the stream in a failed state. The iterators read the buffer directly and
  // set no flag at its end, so an empty file is not taken for an unreadable one.
  if (!file) {
    out << path << ": cannot read the file\n";
    return false;
  }
  return Run(path, out).run(parseScenario(content));
}

}  // namespace ampelora::scenarios
