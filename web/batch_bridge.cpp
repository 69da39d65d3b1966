// SPDX-License-Identifier: GPL-3.0-or-later
// ampelora-calc's batch for the browser page: the command line's own option parser and
// batch code on files of the module's file system, which the page's worker fills and
// empties. Loaded on demand, apart from the window's module.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/single.h"
#include "headless/json_writer.h"
#include "loadlist/list_run.h"
#include "loadlist/quantities.h"
#include "loadlist/system_error.h"

namespace {

// The arguments, one a line, as argv.
struct Arguments {
  std::vector<std::string> words;
  std::vector<char*> argv;
  explicit Arguments(const char* text) {
    std::string word;
    for (const char* c = text; *c != '\0'; ++c) {
      if (*c == '\n') {
        words.push_back(word);
        word.clear();
      } else {
        word += *c;
      }
    }
    if (!word.empty()) words.push_back(word);
    for (std::string& w : words) argv.push_back(w.data());
  }
};

std::string& lastError() {
  static std::string text;
  return text;
}

}  // namespace

extern "C" {

// Runs `ampelora-calc ARGUMENTS` (one argument a line; a --csv batch) reading the --csv
// file and writing its standard output to `output` and its standard error to `errors`,
// with `separator` as LC_NUMERIC's decimal separator ('.' or ','). Returns the program's
// exit status; a usage error returns 2, its message in ampelora_batch_usage_error().
int ampelora_batch(const char* arguments, const char* output, const char* errors, int separator) {
  using namespace ampelora::cli;
  lastError().clear();
  Arguments words(arguments);
  const ParsedArguments parsed = parseArguments(words.argv);
  if (!parsed.error.empty() || parsed.options.mode != Options::Mode::Batch) {
    lastError() = parsed.error.empty() ? "--csv FICHIER attendu" : parsed.error;
    return 2;
  }
  std::FILE* in = std::fopen(parsed.options.csvPath.c_str(), "rb");
  std::FILE* out = std::fopen(output, "wb");
  std::FILE* err = std::fopen(errors, "wb");
  int status = 2;
  if (in != nullptr && out != nullptr && err != nullptr) {
    status = runBatch(in, out, err, batchOptions(parsed.options, static_cast<char>(separator)));
    if (std::fflush(out) != 0) status = 1;
  } else {
    lastError() = "« " + parsed.options.csvPath + " » : " + systemError(errno);
  }
  for (std::FILE* f : {in, out, err})
    if (f != nullptr) std::fclose(f);
  return status;
}

// The usage error of the last ampelora_batch(), empty when there was none.
const char* ampelora_batch_usage_error() { return lastError().c_str(); }

// One calculation as `ampelora-calc ARGUMENTS` (one argument a line) writes it, with
// `separator` as LC_NUMERIC's decimal separator: {"status": the exit status, "output":
// standard output, "error": the message}.
const char* ampelora_single(const char* arguments, int separator) {
  using namespace ampelora::cli;
  static std::string reply;
  Arguments words(arguments);
  const ParsedArguments parsed = parseArguments(words.argv);
  SingleResult result;
  if (!parsed.error.empty() || parsed.options.mode != Options::Mode::Single) {
    result.status = 2;
    result.error = parsed.error;
  } else {
    result = runSingle(parsed.options, static_cast<char>(separator));
  }
  reply = ampelora::JsonWriter()
              .beginObject()
              .member("status", result.status)
              .member("output", result.output)
              .member("error", result.error)
              .endObject()
              .take();
  return reply.c_str();
}

// The quantities' names on the command line, in field order, one a line.
const char* ampelora_quantity_names() {
  static const std::string names = [] {
    std::string text;
    for (ampelora::Field f : ampelora::kAllFields)
      text.append(ampelora::cli::nameOf(f)).append("\n");
    return text;
  }();
  return names.c_str();
}

}  // extern "C"
