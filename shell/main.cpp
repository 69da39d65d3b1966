// Starts the calculator: the application object, its title and look, then the window.
#include <QApplication>
#include <QIcon>
#include <exception>

#include "engine/failure.h"
#include "shell/application.h"
#include "shell/form1.h"

int main(int argc, char* argv[]) {
  Q_INIT_RESOURCE(ampelora);
  // The command line is ignored: Qt sees the program name alone.
  (void)argc;
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/ampelora.png")));
  try {
    TForm1 form;
    form.show();
    QApplication::exec();
  } catch (const std::exception& e) {
    showErrorBox(nullptr, ampelora::errorBoxText(e.what()));
  }
  return 0;
}
