// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/command_line.h"

#include <unistd.h>

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "build_info.h"

namespace {

constexpr char kProgram[] = "ampelora";

constexpr char kUsage[] =
    "Usage : ampelora [OPTION]\n"
    "Calcule les puissances d’une charge électrique alimentée par un réseau sinusoïdal,\n"
    "monophasé ou triphasé équilibré : puissances active, réactive et apparente, facteur\n"
    "de puissance, courant de ligne et tension. Sans option, ouvre la fenêtre du\n"
    "calculateur ; les autres arguments sont ignorés.\n"
    "\n"
    "  --help       affiche cette aide et quitte\n"
    "  --version    affiche la version et quitte\n";

// What Qt's message said and where, kept until the window system has started.
struct HeldMessage {
  QtMsgType type;
  QByteArray file, function, category;
  int line;
  QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

// The line that replaces Qt's fatal message: what failed, and what to check.
std::string noDisplayLine() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string line = std::string(kProgram) + " : impossible d’ouvrir la fenêtre, ";
  if (platform != nullptr && *platform != '\0') {
    line += "la plate-forme graphique « " + std::string(platform) +
            " » n’a pas pu démarrer : vérifiez QT_QPA_PLATFORM";
  } else if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    line +=
        "aucun affichage graphique n’est disponible (ni DISPLAY ni WAYLAND_DISPLAY n’est "
        "défini) : lancez-le dans une session graphique";
  } else {
    line += "l’affichage graphique « " +
            std::string(display != nullptr && *display != '\0' ? display : wayland) +
            " » ne répond pas : vérifiez que le serveur graphique fonctionne et que DISPLAY "
            "ou WAYLAND_DISPLAY le désigne";
  }
  return line + ".\n";
}

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // Qt's fatal message that no platform plugin could be initialised is followed by an
  // abort as soon as this returns: the program ends here instead, and the warnings held
  // before it (which plugin, which display) go with it. Any other fatal message goes
  // out as Qt shows it, and aborts.
  if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    const std::string line = noDisplayLine();
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    _exit(1);
  }
  if (type == QtFatalMsg) {
    windowSystemStarted();
    qt_message_output(type, context, text);
    return;
  }
  held.push_back({type, context.file, context.function, context.category, context.line, text});
}

// The standard output's buffer is written before the status is known: a full disk or a
// closed pipe makes --help and --version fail.
int flushed() { return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1; }

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return flushed();
    }
    if (arg == "--version") {
      std::printf("%s %s\n", kProgram, build_info::kVersion);
      return flushed();
    }
  }
  return std::nullopt;
}

void catchWindowSystemFailure() { previousHandler = qInstallMessageHandler(holdOrFail); }

void windowSystemStarted() {
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& m : held) {
    const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                     m.function.isNull() ? nullptr : m.function.constData(),
                                     m.category.isNull() ? nullptr : m.category.constData());
    previousHandler(m.type, context, m.text);  // Qt's default one when none was installed
  }
  held.clear();
}
