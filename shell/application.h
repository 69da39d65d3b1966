// Start-up helpers of the application and the two modal boxes of the window.
#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

// The application's title, from the program file's path: the file name without
// folder and extension, its first character unchanged and the others in lower case.
QString applicationTitle(const QString& programPath);

// Runs `work` from the event loop once the shown top-level window has been put on the
// screen and painted for the first time: start-up work that the first sight of the
// window does not need waits until then.
void afterFirstExpose(QWidget* window, std::function<void()> work);

// The message box: the application's title as caption, no icon, the plain text, one
// "OK" button that Enter and Escape both press. Returns once it is closed.
void showMessageBox(QWidget* parent, std::string_view text);

// The error box: as the message box, with the stop icon.
void showErrorBox(QWidget* parent, std::string_view text);
