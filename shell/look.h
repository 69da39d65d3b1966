// The window's fonts and colours, and the palette tricks that give Qt controls the
// classic look.
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

class QWidget;

namespace look {

// The window's colour (a light blue-grey, the usual inactive caption text colour) and
// the colour of the web address.
inline const QColor kFormColour(0xD8, 0xE4, 0xF8);
inline const QColor kPurple(128, 0, 128);

// The stand-in for the classic dialog font: Liberation Sans, or another sans-serif.
QFont sansFont(int pixels, bool bold);

// The palette with the disabled colours made equal to the active ones: a disabled
// control looks exactly like an enabled one.
QPalette withoutDisabledLook(QPalette palette);

// Sets one colour role of a widget in every colour group.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);

}  // namespace look
