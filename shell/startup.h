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
#include <string_view>
#include <thread>

class QWidget;

// The application's title, from the program file's path: the file name without
// folder and extension, its first character unchanged and the others in lower case.
QString applicationTitle(const QString& programPath);

// Runs `work` from the event loop once the shown top-level window has been put on the
// screen and painted for the first time: start-up work that the first sight of the
// window does not need waits until then.
void afterFirstExpose(QWidget* window, std::function<void()> work);

// The environment variables that decide the input-method default; nullptr where unset.
struct InputMethodEnvironment {
  const char* imModule = nullptr;        // QT_IM_MODULE
  const char* imModules = nullptr;       // QT_IM_MODULES
  const char* platform = nullptr;        // QT_QPA_PLATFORM
  const char* waylandDisplay = nullptr;  // WAYLAND_DISPLAY
  const char* sessionType = nullptr;     // XDG_SESSION_TYPE
  const char* display = nullptr;         // DISPLAY
};

// The environment of this process.
InputMethodEnvironment inputMethodEnvironment();

// Whether the window may go without an input method: only on X11, and only where neither
// the user nor the desktop chose one (QT_IM_MODULE or QT_IM_MODULES). Never on Wayland,
// where an unset QT_IM_MODULE is what lets Qt use the compositor's text input, and with it
// on-screen keyboards.
bool mayGoWithoutInputMethod(const InputMethodEnvironment& env);

// Sets QT_IM_MODULE to "none" where mayGoWithoutInputMethod() allows it. On X11 Qt then
// loads neither the compose plugin nor the scan of the input-method plugins; the fields
// take numbers, typed without dead keys or compose sequences.
void skipInputMethodOnX11();

// Keeps the menu bar in the window: without it, Qt asks the session bus for a global menu
// registrar before the window is built, and would move the menus out of the window where
// a desktop offers one.
void keepMenuBarInWindow();

// Loads fontconfig's configuration and font caches on a thread of its own while the
// application object connects to the window system; the first font the window asks for
// then finds them loaded. Join the thread once the application object exists. Returns no
// thread in a build without fontconfig.
std::jthread loadFontConfigurationInBackground();

// Connects to the session bus on a thread of its own while the window is built. Qt sets
// up its accessibility bridge as the first control is made, and the bridge waited there
// for that connection; it now finds the connection made or under way. Returns no thread
// where Qt sets up no such bridge (platforms other than X11 and Wayland) or no session
// bus is named.
std::jthread connectSessionBusInBackground();

// The window icon: every rendered size, decoded as PNG without probing the image plugins.
QIcon windowIcon();

// Installs Qt's French translation of its own texts (a field's context menu, standard
// button texts): the whole interface is French whatever the user's language. Returns
// false when the translation is not installed; Qt's texts then stay in English.
bool installFrenchQtTexts();
