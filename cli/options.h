// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of ampelora-calc.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "headless/correction.h"
#include "loadlist/list_run.h"
#include "loadlist/quantities.h"
#include "window/window.h"

namespace ampelora::cli {

// The load-list library's names are the command line's.
using namespace loadlist;

struct Options {
  enum class Mode { Single, Batch, Help, Version } mode = Mode::Single;
  bool singlePhase = false;  // --mono; three-phase by default, as the window starts
  bool json = false;
  std::string csvPath;  // --csv FILE, "-" for standard input
  std::optional<CorrectionTarget> correction;
  Purchase purchase;         // --step, --rated-voltage
  bool engineering = false;  // --units eng: kW, kvar, kVA and µF
  bool total = false;        // --total: the installation's total after a batch's rows
  double ks = 1;             // --ks K: its simultaneity factor

  // Single calculation: the NAME=VALUE arguments in order, and what they select.
  struct Value {
    Field field;
    std::string_view text;
  };
  std::vector<Value> values;
  Selection selection;
};

struct ParsedArguments {
  Options options;
  std::string error;  // a usage error when not empty
};

ParsedArguments parseArguments(std::span<char* const> arguments);

// The load list's options of the command line's options; `localeSeparator` is the
// decimal separator of LC_NUMERIC. The input's name is the --csv argument.
BatchOptions batchOptions(const Options& options, char localeSeparator);

// The text of --help.
std::string usage();

}  // namespace ampelora::cli
