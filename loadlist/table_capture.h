// SPDX-License-Identifier: GPL-3.0-or-later
// The output of a load list as a table, beside its bytes: the header's names, the cells
// of the first rows, the total row and how many rows were ok and not, as the writer
// hands them over (the texts, before any quoting or encoding), so that a front end
// shows the result without reading the output back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ampelora::loadlist {

class TableCapture {
 public:
  // Keeps the cells of the first `rows` data rows, as long as they hold at most `cells`
  // cells in all.
  explicit TableCapture(std::size_t rows, std::size_t cells = std::size_t{1} << 20)
      : rowLimit_(rows), cellLimit_(cells) {}

  // The writer's records: the header first, then the rows, the total row last.
  void field(std::string_view text) {
    if (count_ == current_.size()) current_.emplace_back();
    current_[count_++].assign(text);
  }
  void endRecord();

  struct Row {
    std::string status;  // "ok", "refused" or "error"
    std::vector<std::string> cells;
  };

  const std::vector<std::string>& header() const { return header_; }
  // The kept rows, in order.
  const std::vector<Row>& rows() const { return rows_; }
  // The total row's cells, empty without one.
  const std::vector<std::string>& total() const { return total_; }
  // The data rows written (the total row left out), and how many were ok and not.
  std::size_t rowCount() const { return ok_ + notOk_; }
  std::size_t ok() const { return ok_; }
  std::size_t notOk() const { return notOk_; }
  // The columns of the status and the message in the header; npos when not there.
  std::size_t statusColumn() const { return statusColumn_; }
  std::size_t messageColumn() const { return messageColumn_; }

 private:
  std::size_t rowLimit_, cellLimit_;
  std::size_t cellsKept_ = 0;
  bool full_ = false;                 // a row was left out: none after it is kept
  std::vector<std::string> current_;  // the record being written, its first count_ cells
  std::size_t count_ = 0;
  bool headerDone_ = false;
  std::vector<std::string> header_;
  std::vector<Row> rows_;
  std::vector<std::string> total_;
  std::size_t ok_ = 0, notOk_ = 0;
  std::size_t statusColumn_ = std::string::npos, messageColumn_ = std::string::npos;
};

}  // namespace ampelora::loadlist
