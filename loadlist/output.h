// SPDX-License-Identifier: GPL-3.0-or-later
// Buffered output to a stream, and the CSV writer on top of it (RFC 4180: CRLF after
// each record unless told another line end, a field quoted when it holds the delimiter,
// a quote or a line break, or when it starts the output with bytes that a reader would
// take for a byte order mark).
#pragma once

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "table_capture.h"

namespace ampelora::loadlist {

class Output {
 public:
  explicit Output(std::FILE* out, std::size_t size = 1 << 16) : out_(out), buffer_(size) {}
  ~Output() { flush(); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Room for n more bytes at the end of the buffer, flushing first if need be; the
  // caller writes there and then calls commit() with the bytes written.
  char* room(std::size_t n) {
    if (used_ + n > buffer_.size()) {
      flush();
      if (n > buffer_.size()) buffer_.resize(n);
    }
    return buffer_.data() + used_;
  }
  void commit(std::size_t n) { used_ += n; }

  void write(std::string_view text) {
    std::memcpy(room(text.size()), text.data(), text.size());
    commit(text.size());
  }
  // False once a write to the stream has failed; nothing is written after that.
  bool flush();
  bool ok() const { return ok_; }
  // The errno of the failed write.
  int error() const { return errno_; }
  // Nothing written yet, not even a byte order mark.
  bool empty() const { return used_ == 0 && !written_; }

  // The text goes out in this encoding (it is written here in UTF-8); characters that
  // Windows-1252 lacks become '?'.
  void setEncoding(Encoding encoding) { encoding_ = encoding; }
  Encoding encoding() const { return encoding_; }

 private:
  std::FILE* out_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  bool ok_ = true;
  bool written_ = false;  // some bytes went to the stream
  int errno_ = 0;
  Encoding encoding_ = Encoding::Utf8;
  std::string encoded_;
};

class CsvWriter {
 public:
  CsvWriter(Output& out, char delimiter) : out_(out), delimiter_(delimiter) {
    for (const char c : {delimiter, '"', '\r', '\n'}) quoted_[static_cast<unsigned char>(c)] = true;
  }

  // Control characters written as \xHH, for a terminal.
  void setEscapeControls(bool on) { escape_ = on; }
  // What ends a CSV record: "\r\n", "\n" or "\r" (JSON lines end with "\n").
  void setLineEnd(std::string_view end) { lineEnd_ = end; }

  // JSON Lines instead of CSV: the first record gives the keys, and every later one is
  // an object of its non-empty fields (status and message always), with the line and
  // regime set before it (line 0 and an empty regime are left out). Fields from
  // `numbers` on, but the last two, are numbers: the value given with the text, else the
  // text where it is one.
  void setJson(bool on, std::size_t numbers) {
    json_ = on;
    numbers_ = numbers;
  }
  void setRow(long line, std::string_view regime) {
    line_ = line;
    regime_ = regime;
  }

  // Every record also goes to `capture`, as its texts, when there is one.
  void setCapture(TableCapture* capture) { capture_ = capture; }

  void field(std::string_view text, std::optional<double> value = std::nullopt) {
    if (capture_ != nullptr) capture_->field(text);
    if (json_) {
      row_.emplace_back(text);
      values_.push_back(value);
    } else {
      csvField(text);
    }
  }
  bool json() const { return json_; }
  void endRecord();

 private:
  void csvField(std::string_view text);
  void jsonRecord();

  Output& out_;
  char delimiter_;
  std::array<bool, 256> quoted_{};  // the characters that put a field in quotes
  bool first_ = true;
  bool begun_ = false;  // a field has been written
  bool escape_ = false;
  std::string escaped_;
  std::string_view lineEnd_ = "\r\n";
  bool json_ = false;
  std::size_t numbers_ = 0;
  long line_ = 0;
  std::string_view regime_;
  std::vector<std::string> keys_, row_;
  std::vector<std::optional<double>> values_;
  TableCapture* capture_ = nullptr;
};

}  // namespace ampelora::loadlist
