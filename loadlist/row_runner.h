// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a load list: each record calculated through the headless window and
// written as an output row (carried columns, quantities, bank, status and message), and
// the total row after them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "header.h"
#include "headless/calculation.h"
#include "headless/headless_window.h"
#include "list_run.h"
#include "output.h"
#include "totals.h"

namespace ampelora::loadlist {

class RowRunner {
 public:
  RowRunner(const Header& header, const BatchOptions& options, char separator);

  void writeHeader(CsvWriter& csv) const;

  // A record of empty cells only (a blank row of a spreadsheet, ";;;;"): no row.
  static bool blank(const CsvReader& reader);

  // Calculates one record and writes its output row. Returns true for an ok row.
  bool run(const CsvReader& reader, CsvWriter& csv);

  void writeTotal(CsvWriter& csv);

 private:
  std::string at() const { return "ligne " + std::to_string(line_); }
  std::string at(std::size_t column) const;

  bool calculateRow(const CsvReader& reader, CsvWriter& csv);

  // The calculation's error with the row's line, and the first column typed with the
  // text it could not read.
  std::string locatedError(const Calculation& c) const;

  // In engineering units the powers go in k: their values, written by the window's rule.
  double scale(Field f) const;
  void quantityField(CsvWriter& csv, const Calculation& c, Field f);

  void writeCarried(const CsvReader& reader, CsvWriter& csv) const;

  void emptyResults(CsvWriter& csv) const;

  bool rowError(const CsvReader& reader, CsvWriter& csv, const std::string& message);

  // The bank's columns (with a correction); true when its capacitance or current
  // overflowed, which makes the row an error.
  bool writeBank(CsvWriter& csv, const Calculation& c);

  const Header& header_;
  const BatchOptions& options_;
  char separator_;
  std::size_t bankColumns_ = 0;
  HeadlessWindow window_;
  bool recordValues_ = false;
  std::optional<BankRequest> bankRequest_;
  std::vector<std::string> texts_;  // per column, reused from row to row
  std::array<HeadlessWindow::Input, kFieldCount> inputs_{};
  std::array<std::size_t, kFieldCount> inputColumn_{};
  std::size_t inputCount_ = 0;
  NameSet lastNames_ = 0;
  std::optional<Selection> lastSelection_;
  long line_ = 0;
  Totals totals_;
};

}  // namespace ampelora::loadlist
