// SPDX-License-Identifier: GPL-3.0-or-later
// A streaming CSV reader (RFC 4180, leniently): records one at a time from a stream,
// in a fixed buffer, so memory does not grow with the number of rows.
//  - The delimiter, ',' ';' or tab, is the one the first line (the header) holds most of.
//  - A UTF-8 byte order mark at the start is skipped (and reported).
//  - Fields may be quoted: inside quotes the delimiter and line breaks are data and ""
//    is one quote.
//  - Lines end with LF, CRLF or CR; blank lines are skipped.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ampelora::cli {

class CsvReader {
 public:
  explicit CsvReader(std::FILE* in, std::size_t bufferSize = 1 << 16);

  // Reads the next record into fields(). False at the end of the input.
  bool next();

  // The fields of the last record; only the first count() are the record's.
  std::size_t count() const { return count_; }
  std::string_view field(std::size_t i) const { return fields_[i]; }
  // The line on which the last record starts, from 1.
  long line() const { return line_; }
  // The last record ended inside quotes at the end of the input.
  bool unterminatedQuote() const { return unterminated_; }
  // A read error on the stream.
  bool failed() const { return failed_; }

  // Known after the first next().
  char delimiter() const { return delimiter_; }
  bool byteOrderMark() const { return bom_; }

 private:
  bool fill();    // more input into the buffer; false at the end
  void detect();  // the BOM and the delimiter, from the start of the input
  std::string& newField();

  std::FILE* in_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false, failed_ = false;
  bool started_ = false;

  std::vector<std::string> fields_;  // kept across records: their storage is reused
  std::size_t count_ = 0;
  long line_ = 0;
  long nextLine_ = 1;
  bool unterminated_ = false;
  char delimiter_ = ',';
  bool bom_ = false;
};

}  // namespace ampelora::cli
