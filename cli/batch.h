// SPDX-License-Identifier: GPL-3.0-or-later
// A batch of calculations: one per data row of a CSV stream, written as CSV.
#pragma once

#include <cstdio>
#include <optional>

#include "correction.h"

namespace ampelora::cli {

struct BatchOptions {
  bool singlePhase = false;  // the regime of rows without a regime of their own
  std::optional<CorrectionTarget> correction;
};

// Reads the CSV from `in` and writes the results to `out`; header problems go to `err`.
// Returns the exit status: 0 when every row is ok, 1 when some are not (or the input
// could not be read or the output written), 2 for an unusable header.
int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options);

}  // namespace ampelora::cli
