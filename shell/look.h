// SPDX-License-Identifier: GPL-3.0-or-later
// The window's fonts and colours, and the palette tricks that give Qt controls the
// classic look.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include "window/colours.h"

class QWidget;

namespace look {

constexpr QColor toQColor(ampelora::Rgb c) { return QColor(c.r, c.g, c.b); }
inline ampelora::Rgb toRgb(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

// The least contrast between a text and its background (WCAG AA for body text).
inline constexpr double kMinimumContrast = 4.5;

// The contrast ratio of two colours, 1 to 21, by their relative luminance (WCAG 2).
double contrast(const QColor& a, const QColor& b);

// A dark colour scheme: its window text is lighter (HSL lightness) than its window.
bool isDark(const QPalette& palette);

// The window's system colours for the desktop's palette. A light scheme gets the classic
// colours as they are; a dark one gets colours derived from its palette, each text
// readable at kMinimumContrast or more on what it is drawn on.
struct Colours {
  QColor form;     // the window and its client area
  QColor group;    // the group boxes, the tool-tip background as a rule
  QColor field;    // the fields' background before the logic sets one
  QColor address;  // the web address
};
Colours coloursFor(const QPalette& desktop);

// The stand-in for the classic dialog font: Liberation Sans, or another sans-serif.
QFont sansFont(int pixels, bool bold);

// The palette with the disabled colours made equal to the active ones: a disabled
// control looks exactly like an enabled one.
QPalette withoutDisabledLook(QPalette palette);

// Sets one colour role of a widget in every colour group.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

}  // namespace look
