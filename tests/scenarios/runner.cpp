// SPDX-License-Identifier: GPL-3.0-or-later
// ampelora-scenarios PATH...: runs scenario files against the real window. A folder
// stands for every .scn file below it, in sorted order. Prints a line for every
// failure, then "N passed, N failed" (files); exits with 0 when none failed.
#include <QApplication>
#include <QByteArray>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "scenario_runner.h"

namespace {

namespace fs = std::filesystem;

// Drops the offscreen platform's notes about what it cannot do (raise, grab, ...).
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type <= QtWarningMsg && (message.startsWith(QLatin1String("This plugin does not support")) ||
                               message.startsWith(QLatin1String("QStandardPaths: ")))) {
    return;
  }
  defaultHandler(type, context, message);
}

// The files a path stands for; a path that is neither yields a message in problem.
std::vector<std::string> scenarioFiles(const std::string& path, std::string& problem) {
  std::error_code error;
  if (fs::is_regular_file(path, error)) return {path};
  if (!fs::is_directory(path, error)) {
    problem = path + ": no such file or folder";
    return {};
  }
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".scn") {
      files.push_back(entry.path().lexically_normal().string());
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) problem = path + ": no .scn file in this folder";
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " PATH...  (scenario files, or folders of them)\n";
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  defaultHandler = qInstallMessageHandler(quietHandler);
  QApplication app(argc, argv);

  int passed = 0;
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    std::string problem;
    for (const std::string& file : scenarioFiles(argv[i], problem)) {
      if (ampelora::scenarios::runScenarioFile(file, std::cout)) {
        ++passed;
      } else {
        ++failed;
      }
    }
    if (!problem.empty()) {
      std::cout << problem << '\n';
      ++failed;
    }
  }
  std::cout << passed << " passed, " << failed << " failed" << std::endl;
  return failed == 0 ? 0 : 1;
}
