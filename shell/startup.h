// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up helpers: the application's title, Qt's own texts in French, and work deferred
// past the first paint.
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

// Sets, before the application object exists, the defaults for what the window never
// uses: no input-method plugin where QT_IM_MODULE names none (the fields take numbers,
// typed without dead keys or compose sequences; an input method the desktop names is
// still used), and no menu bar exported to a global menu (the menu bar belongs to the
// window).
void useStartupDefaults();

// Loads fontconfig's configuration and font caches on a thread of its own, while the
// application object connects to the window system; the first font the window asks for
// then finds them loaded. Join the thread once the application object exists.
std::jthread loadFontConfigurationInBackground();

// From now on, threads allocate from the malloc arenas that exist instead of making one
// each: the session-bus thread, Qt's D-Bus and painting threads then cost about 0.2 MiB
// less peak memory. Called once fontconfig's thread is done: sharing the main arena with
// it slowed the application object's start by a few milliseconds.
void allocateFromExistingArenas();

// Connects to the session bus on a thread of its own while the window is built. Qt sets
// up its accessibility bridge as the first control is made, and the bridge waited there
// for that connection; it now finds the connection made or under way. Returns no thread
// where Qt sets up no such bridge (platforms other than X11 and Wayland) or no session
// bus is named.
std::jthread connectSessionBusInBackground();

// The window icon: every rendered size, decoded as PNG without probing the image plugins
// and kept in the decoded format the window system takes, so that handing it over makes
// no converted copy.
QIcon windowIcon();

// Installs Qt's French translation of its own texts (a field's context menu, standard
// button texts): the whole interface is French whatever the user's language. Returns
// false when the translation is not installed; Qt's texts then stay in English.
bool installFrenchQtTexts();
