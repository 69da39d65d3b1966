// SPDX-License-Identifier: GPL-3.0-or-later
// ampelora-calc: the calculator's calculations from the command line, one at a time or
// in CSV batches, through the same logic as the window.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <span>

#include "batch.h"
#include "build_info.h"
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

int usageError(const std::string& message) {
  std::fprintf(stderr, "ampelora-calc: %s\nEssayer « ampelora-calc --help ».\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ampelora::cli;
  const ParsedArguments parsed =
      parseArguments(std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (!parsed.error.empty()) return usageError(parsed.error);
  const Options& options = parsed.options;

  switch (options.mode) {
    case Options::Mode::Help:
      std::fputs(usage().c_str(), stdout);
      return 0;
    case Options::Mode::Version:
      std::printf("ampelora-calc %s\n", build_info::kVersion);
      return 0;
    case Options::Mode::Batch: {
      BatchOptions batch{options.singlePhase, options.correction};
      if (options.csvPath == "-") return runBatch(stdin, stdout, stderr, batch);
      std::FILE* in = std::fopen(options.csvPath.c_str(), "rb");
      if (in == nullptr) {
        std::fprintf(stderr, "ampelora-calc: %s : %s\n", options.csvPath.c_str(),
                     std::strerror(errno));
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
  if (result.status == 2) return usageError(result.error);
  if (!result.error.empty()) std::fprintf(stderr, "%s\n", result.error.c_str());
  std::fputs(result.output.c_str(), stdout);
  if (std::fflush(stdout) != 0) return 1;
  return result.status;
}
