// SPDX-License-Identifier: GPL-3.0-or-later
// One calculation from the command line's NAME=VALUE arguments, written as aligned
// text or as a JSON object.
#pragma once

#include <optional>
#include <string>

#include "headless/calculation.h"
#include "headless/correction.h"
#include "headless/headless_window.h"
#include "options.h"

namespace ampelora::cli {

struct SingleResult {
  int status = 0;      // the exit status: 0, 1 (refused or error) or 2 (usage)
  std::string output;  // for standard output
  std::string error;   // for standard error, without the program's name
};

// `separator` is the decimal separator of the text output (the locale's).
SingleResult runSingle(const Options& options, char separator);

// The pieces: the text report and the JSON object of a calculation.
std::string textReport(const Calculation& c, const std::optional<CorrectionTarget>& target,
                       char separator, const Purchase& purchase = {}, bool engineering = false);
std::string jsonReport(const Calculation& c);

// The JSON object of a refusal or an error: its status, message and the fields shown
// (as texts).
std::string jsonFailure(const Calculation& c, std::string_view message);
// The JSON object of a usage error.
std::string jsonUsageError(const std::string& message);

}  // namespace ampelora::cli
