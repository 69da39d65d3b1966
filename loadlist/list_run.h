// SPDX-License-Identifier: GPL-3.0-or-later
// A load list run: one calculation per data row of a CSV stream, written as CSV or
// JSON Lines, with the total row after them.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "headless/correction.h"

namespace ampelora::loadlist {

class TableCapture;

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

// The same run taken a few records at a time, for a caller that must answer between
// them (the page's thread): step() until it returns false, then status(). The output
// also goes to `capture` as a table when there is one. The streams stay the caller's.
class ListRun {
 public:
  ListRun(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options,
          TableCapture* capture = nullptr);
  ~ListRun();
  ListRun(const ListRun&) = delete;
  ListRun& operator=(const ListRun&) = delete;

  // Reads the header first, then up to `records` records; false once the run is over
  // (the total row and the output written out).
  bool step(std::size_t records);
  // The exit status, once step() has returned false.
  int status() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ampelora::loadlist
