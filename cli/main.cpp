// SPDX-License-Identifier: GPL-3.0-or-later
// ampelora-calc: the calculator's calculations from the command line, one at a time or
// in CSV batches, through the same logic as the window.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "build_info.h"
#include "loadlist/list_run.h"
#include "loadlist/printable.h"
#include "loadlist/system_error.h"
#include "options.h"
#include "single.h"

namespace {

// The decimal separator of the user's LC_NUMERIC, '.' unless it is the comma. The
// program's numeric locale goes back to "C" at once: nothing else here depends on it.
// (newlocale() would leave the global locale alone, but glibc leaks a little of it.)
char localeSeparator() {
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    if (std::strcmp(std::localeconv()->decimal_point, ",") == 0) separator = ',';
    std::setlocale(LC_NUMERIC, "C");
  }
  return separator;
}

int usageError(const std::string& message, bool json) {
  if (json) {
    std::fputs(ampelora::cli::jsonUsageError(message).c_str(), stdout);
  } else {
    const std::string text = "ampelora-calc: " + message + "\nEssayer « ampelora-calc --help ».\n";
    std::fputs(text.c_str(), stderr);
  }
  return 2;
}

// Standard output written out; a failed write is one French line and status 1, in every
// mode.
int finish(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    const std::string text =
        "ampelora-calc: erreur d'écriture de la sortie : " + ampelora::cli::systemError(errno) +
        "\n";
    std::fputs(text.c_str(), stderr);
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ampelora::cli;
  const std::span<char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
  const ParsedArguments parsed = parseArguments(arguments);
  const Options& options = parsed.options;
  if (!parsed.error.empty()) {
    bool json = false;
    for (const char* a : arguments) json = json || std::strcmp(a, "--json") == 0;
    return finish(usageError(parsed.error, json));
  }

  switch (options.mode) {
    case Options::Mode::Help:
      std::fputs(usage().c_str(), stdout);
      return finish(0);
    case Options::Mode::Version:
      std::printf("ampelora-calc %s\n", build_info::kVersion);
      return finish(0);
    case Options::Mode::Batch: {
      BatchOptions batch = batchOptions(options, localeSeparator());
      batch.escapeControls = isatty(STDOUT_FILENO) != 0;
      if (options.csvPath == "-") return runBatch(stdin, stdout, stderr, batch);
      std::FILE* in = std::fopen(options.csvPath.c_str(), "rb");
      struct stat info {};
      int error = in == nullptr ? errno : 0;
      if (in != nullptr && fstat(fileno(in), &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
      if (error != 0) {
        if (in != nullptr) std::fclose(in);
        const std::string text =
            "ampelora-calc: « " + printable(options.csvPath) + " » : " + systemError(error) + "\n";
        std::fputs(text.c_str(), stderr);
        return 2;
      }
      const int status = runBatch(in, stdout, stderr, batch);
      std::fclose(in);
      return status;
    }
    case Options::Mode::Single:
      break;
  }

  const SingleResult result = runSingle(options, localeSeparator());
  if (result.status == 2) return finish(usageError(result.error, options.json));
  if (!result.error.empty() && !options.json) std::fprintf(stderr, "%s\n", result.error.c_str());
  std::fputs(result.output.c_str(), stdout);
  return finish(result.status);
}
