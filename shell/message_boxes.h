// SPDX-License-Identifier: GPL-3.0-or-later
// The two modal boxes of the window.
#pragma once

#include <string_view>

class QWidget;

// The message box: the application's title as caption, no icon, the plain text, one
// "OK" button that Enter and Escape both press. Returns once it is closed.
void showMessageBox(QWidget* parent, std::string_view text);

// The error box: as the message box, with the stop icon.
void showErrorBox(QWidget* parent, std::string_view text);
