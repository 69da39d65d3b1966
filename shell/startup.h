// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does at start-up beyond building its window: the application's title,
// the defaults it sets before Qt starts, work it runs beside Qt's start, and work it
// defers past the first paint. Each measure that exists for speed says what it gained on
// the start-up benchmark (scripts/bench: exec to the first painted frame, 61 alternating
// pairs under Xvfb, on a 2-core virtual machine).
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <thread>

class QWidget;

// The application's title, from the program file's path: the file name without
// folder and extension, its first character unchanged and the others in lower case.
QString applicationTitle(const QString& programPath);

// Runs `work` from the event loop once the shown top-level window has been put on the
// screen and painted for the first time: start-up work that the first sight of the
// window does not need waits until then.
void afterFirstExpose(QWidget* window, std::function<void()> work);

// Once the window is on screen, loads what its first sight does not need: Qt's French
// texts (they show only once the user acts: a field's context menu, a box) and every
// rendered size of the window icon (the desktop picks a sharp one at any scale).
// Gain: the first frame in 0.942 x the time of loading both before the window is built,
// the mapped window in 0.926 x.
void loadAfterFirstFrame(QWidget* window);

// Sets, before the application object exists, what the window needs of Qt: the menu bar
// stays in the window (without this, Qt would move the menus out of the window where a
// desktop offers a global menu, and asks the session bus for one before the window is
// built). The input method is left to Qt and the desktop: QT_IM_MODULE and QT_IM_MODULES
// are never set here, so the compositor's text input and on-screen keyboards work on
// Wayland. (Setting QT_IM_MODULE=none on X11 gained nothing measurable: 0.987 x and
// 1.013 x the time to the first frame in two runs of 61 pairs.)
void useStartupDefaults();

// Loads fontconfig's configuration and font caches on a thread of its own while the
// application object connects to the window system; the first font the window asks for
// then finds them loaded. Join the thread once the application object exists. Returns no
// thread in a build without fontconfig (AMPELORA_FONTCONFIG=OFF).
// Gain: the first frame in 0.976 x the time without it, the mapped window in 0.975 x.
std::jthread loadFontConfigurationInBackground();

// The window icon: every rendered size, decoded as PNG without probing the image plugins.
QIcon windowIcon();

// Installs Qt's French translation of its own texts (a field's context menu, standard
// button texts): the whole interface is French whatever the user's language. Returns
// false when the translation is not installed; Qt's texts then stay in English.
bool installFrenchQtTexts();
