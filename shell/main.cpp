// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the calculator: the application object, its title and look, then the window.
#include <QApplication>
#include <exception>

#include "build_info.h"
#include "calculator/failure.h"
#include "shell/classic_style.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/message_boxes.h"
#include "shell/startup.h"

int main(int argc, char* argv[]) {
  if (const auto status = answerCommandLine(argc, argv)) return *status;
  useStartupDefaults();
  Q_INIT_RESOURCE(ampelora);
  // Any other argument is ignored: Qt sees the program name alone.
  int qtArgc = 1;
  std::jthread fonts = loadFontConfigurationInBackground();
  catchWindowSystemFailure();
  QApplication app(qtArgc, argv);
  windowSystemStarted();
  if (fonts.joinable()) fonts.join();
  QApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
  // Fusion drawn the classic way, for the window and its boxes alike.
  QApplication::setStyle(ClassicStyle::instance());
  // The id of the installed desktop entry, so that the desktop matches the window to it.
  QApplication::setDesktopFileName(QLatin1String(build_info::kAppId));
  try {
    MainWindow window;
    window.show();
    loadAfterFirstFrame(&window);
    QApplication::exec();
  } catch (const std::exception& e) {
    showErrorBox(nullptr, ampelora::errorBoxText(e.what()));
  }
  return 0;
}
