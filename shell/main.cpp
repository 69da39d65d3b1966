// Starts the calculator: the application object, its title and look, then the window.
#include <QApplication>
#include <QIcon>
#include <QSize>
#include <exception>

#include "build_info.h"
#include "engine/failure.h"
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
  catchWindowSystemFailure();
  QApplication app(qtArgc, argv);
  windowSystemStarted();
  QApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
  QApplication::setStyle(QStringLiteral("Fusion"));
  installFrenchQtTexts();
  // The id of the installed desktop entry, so that the desktop matches the window to it.
  QApplication::setDesktopFileName(QLatin1String(build_info::kAppId));
  try {
    MainWindow window;
    window.show();
    // The icon is decoded and handed to the window system only once the window is on
    // screen: decoding every size first made the window appear about a fifth later.
    afterFirstExpose(&window, [] {
      // Every rendered size of the icon: the desktop picks a sharp one at any scale.
      QIcon icon;
      for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
      QApplication::setWindowIcon(icon);
    });
    QApplication::exec();
  } catch (const std::exception& e) {
    showErrorBox(nullptr, ampelora::errorBoxText(e.what()));
  }
  return 0;
}
