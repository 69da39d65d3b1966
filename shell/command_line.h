// SPDX-License-Identifier: GPL-3.0-or-later
// What happens before the window opens: the command-line options, and a clean exit
// when the window system cannot be reached.
#pragma once

#include <optional>

// Answers --help and --version on standard output and returns the exit status; returns
// nothing for any other command line, which is ignored and opens the window.
std::optional<int> answerCommandLine(int argc, const char* const argv[]);

// Between these two calls (around the construction of the application object), a
// failure of Qt to start its platform plugin (no display, a display that does not
// answer, an unknown QT_QPA_PLATFORM) prints one line on standard error and ends the
// program with status 1, instead of Qt's abort. Qt's other messages meanwhile are held
// back and passed on by the second call.
void catchWindowSystemFailure();
void windowSystemStarted();
