// SPDX-License-Identifier: GPL-3.0-or-later
// A load list run: one calculation per data row of a CSV stream, written as CSV or
// JSON Lines, with the total row after them.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "headless/correction.h"

namespace ampelora::loadlist {

struct BatchOptions {
  bool singlePhase = false;  // the regime of rows without a regime of their own
  std::optional<CorrectionTarget> correction;
  Purchase purchase;
  char localeSeparator = '.';   // the decimal separator of tab-separated files
  bool total = false;           // a total row for the installation after the rows
  double ks = 1;                // the simultaneity factor of the total
  std::string name = "-";       // the input, for messages ("-": standard input)
  bool escapeControls = false;  // control characters of the input written as \xHH
  bool json = false;            // JSON Lines (UTF-8) instead of CSV
  bool engineering = false;     // P, Q, S in kW, kvar, kVA and capacitances in µF
  std::size_t readerBuffer = std::size_t{1} << 16;
};

// Reads the CSV from `in` and writes the results to `out`; header problems go to `err`.
// Returns the exit status: 0 when every row is ok, 1 when some are not (or the input
// could not be read or the output written), 2 for an unusable header or an input that
// is not text.
int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options);

}  // namespace ampelora::loadlist
