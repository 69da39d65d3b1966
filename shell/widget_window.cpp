// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_window.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRadioButton>

#include "look.h"

using namespace ampelora;

namespace {

// Carries out each call on a single Qt object: idx turns the enumerator into a position in one of
// the arrays of c_, and the widget or action found there is read or changed. Nothing is cached, so
// a getter reports what the widget holds now, whether the logic or the user put it there. Neither
// the position nor the pointer is checked, so the table must be filled, in enumerator order,
// before the first call. Setters can emit Qt signals, so connected handlers may run before a
// setter returns.
template <class E>
constexpr std::size_t idx(E e) {
  return static_cast<std::size_t>(e);
}

}  // namespace

std::string WidgetWindow::text(Field f) const { return c_.fields[idx(f)]->text().toStdString(); }

void WidgetWindow::setText(Field f, std::string_view text) {
  // The length is passed because a string_view need not end in a null character.
  c_.fields[idx(f)]->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool WidgetWindow::readOnly(Field f) const { return c_.fields[idx(f)]->isReadOnly(); }

void WidgetWindow::setReadOnly(Field f, bool readOnly) { c_.fields[idx(f)]->setReadOnly(readOnly); }

void WidgetWindow::setBackground(Field f, Rgb colour) {
  look::setColour(c_.fields[idx(f)], QPalette::Base, look::toQColor(colour));
}

void WidgetWindow::setForeground(Field f, Rgb colour) {
  look::setColour(c_.fields[idx(f)], QPalette::Text, look::toQColor(colour));
}

Rgb WidgetWindow::background(Field f) const {
  // palette() gives the palette in effect, so a field whose colour was not set reports the
  // inherited one.
  return look::toRgb(c_.fields[idx(f)]->palette().color(QPalette::Base));
}

Rgb WidgetWindow::foreground(Field f) const {
  return look::toRgb(c_.fields[idx(f)]->palette().color(QPalette::Text));
}

// Hidden by the logic, whether or not the window is on screen.
bool WidgetWindow::visible(Field f) const { return !c_.fields[idx(f)]->isHidden(); }

void WidgetWindow::setVisible(Field f, bool visible) { c_.fields[idx(f)]->setVisible(visible); }

// Its own state: a field in a disabled group box may still be enabled itself.
bool WidgetWindow::enabled(Field f) const {
  // isEnabled() would also be false when only the parent is disabled; Qt sets this attribute on an
  // explicit setEnabled(false) of the widget itself.
  return !c_.fields[idx(f)]->testAttribute(Qt::WA_ForceDisabled);
}

void WidgetWindow::setEnabled(Field f, bool enabled) { c_.fields[idx(f)]->setEnabled(enabled); }

bool WidgetWindow::enabled(Group g) const {
  return !c_.groups[idx(g)]->testAttribute(Qt::WA_ForceDisabled);
}

void WidgetWindow::setEnabled(Group g, bool enabled) { c_.groups[idx(g)]->setEnabled(enabled); }

bool WidgetWindow::checked(Radio r) const { return c_.radios[idx(r)]->isChecked(); }

void WidgetWindow::setChecked(Radio r, bool checked) {
  QRadioButton* radio = c_.radios[idx(r)];
  if (checked) {
    // Unchecks the sibling and, if the state changes, runs the handler (toggled).
    radio->setChecked(true);
    return;
  }
  // An auto-exclusive button refuses to be unchecked on its own.
  radio->setAutoExclusive(false);
  radio->setChecked(false);
  // Restored so that checking a button unchecks its siblings again. Until one is checked, the
  // group may have none checked.
  radio->setAutoExclusive(true);
}

bool WidgetWindow::enabled(Radio r) const {
  return !c_.radios[idx(r)]->testAttribute(Qt::WA_ForceDisabled);
}

void WidgetWindow::setEnabled(Radio r, bool enabled) { c_.radios[idx(r)]->setEnabled(enabled); }

bool WidgetWindow::visible(Radio r) const { return !c_.radios[idx(r)]->isHidden(); }

void WidgetWindow::setVisible(Radio r, bool visible) { c_.radios[idx(r)]->setVisible(visible); }

bool WidgetWindow::checked(Item i) const { return c_.items[idx(i)]->isChecked(); }

// Emits toggled if the state changes, but not triggered, which Qt keeps for activation.
void WidgetWindow::setChecked(Item i, bool checked) { c_.items[idx(i)]->setChecked(checked); }

Item WidgetWindow::configurationItem(int position) const {
  // The position counts from 0 in menu order and must be below the number of actions, as at()
  // requires.
  const QAction* action = c_.configurationMenu->actions().at(position);
  // Matching by pointer gives the item's number even if the menu's order differs from the
  // enumeration's.
  for (std::size_t i = 0; i < c_.items.size(); ++i)
    if (c_.items[i] == action) return static_cast<Item>(i);
  return Item::PQ;  // not reached: every menu action is an item
}

char WidgetWindow::decimalSeparator() const {
  const QString point = QLocale().decimalPoint();
  // The result must fit one ASCII char: a French "," is returned as it is, while the Arabic
  // separator U+066B falls back to '.'. Testing the size first also keeps front() off an empty
  // string.
  if (point.size() == 1 && point.front().unicode() < 0x80) return point.front().toLatin1();
  return '.';
}
