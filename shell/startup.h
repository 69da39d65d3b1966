// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up helpers: the application's title, Qt's own texts in French, and work deferred
// past the first paint.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// The application's title, from the program file's path: the file name without
// folder and extension, its first character unchanged and the others in lower case.
QString applicationTitle(const QString& programPath);

// Runs `work` from the event loop once the shown top-level window has been put on the
// screen and painted for the first time: start-up work that the first sight of the
// window does not need waits until then.
void afterFirstExpose(QWidget* window, std::function<void()> work);

// Sets, before the application object exists, the defaults for what the window never
// uses, each only where the environment does not choose already: no input-method
// plugin (the fields take numbers, typed without dead keys or compose sequences; an input
// method the desktop names in QT_IM_MODULE is still used).
void useStartupDefaults();

// Installs Qt's French translation of its own texts (a field's context menu, standard
// button texts): the whole interface is French whatever the user's language. Returns
// false when the translation is not installed; Qt's texts then stay in English.
bool installFrenchQtTexts();
