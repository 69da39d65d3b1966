// SPDX-License-Identifier: GPL-3.0-or-later
// Buffered output to a stream, and the CSV writer on top of it (RFC 4180: CRLF after
// each record, a field quoted when it holds the delimiter, a quote or a line break).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace ampelora::cli {

class Output {
 public:
  explicit Output(std::FILE* out, std::size_t flushAt = 1 << 16) : out_(out), flushAt_(flushAt) {
    buffer_.reserve(flushAt + 4096);
  }
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= flushAt_) flush();
  }
  void put(char c) { buffer_.push_back(c); }
  // False once a write to the stream has failed.
  bool flush();
  bool ok() const { return ok_; }

 private:
  std::FILE* out_;
  std::size_t flushAt_;
  std::string buffer_;
  bool ok_ = true;
};

class CsvWriter {
 public:
  CsvWriter(Output& out, char delimiter) : out_(out), delimiter_(delimiter) {}

  void field(std::string_view text);
  void endRecord();

 private:
  Output& out_;
  char delimiter_;
  bool first_ = true;
};

}  // namespace ampelora::cli
