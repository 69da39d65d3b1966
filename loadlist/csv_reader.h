// SPDX-License-Identifier: GPL-3.0-or-later
// A streaming CSV reader (RFC 4180, leniently): records one at a time from a stream,
// in a fixed buffer, so memory does not grow with the number of rows.
//  - The text is UTF-8 (with or without a byte order mark), UTF-16 with a byte order
//    mark, or Windows-1252 where the first bytes are not valid UTF-8; the reader hands
//    out UTF-8 whatever the input's encoding. A NUL character, or a start made mostly of
//    control characters, is not text: the reader stops and says so (notText()).
//  - The delimiter, ',' ';' or tab, is the one the header line holds most of: the first
//    line that, split by it, names a quantity (as told by the header probe), else the
//    first line.
//  - Fields may be quoted: inside quotes the delimiter and line breaks are data and ""
//    is one quote.
//  - Lines end with LF, CRLF or CR; blank lines are skipped but counted. The line end
//    of the first record is kept (lineEnd()), for output in the input's own line ends.
//  - A record's text is kept up to a limit; beyond it the rest is skipped (tooLong()).
//    So are its fields beyond kFieldLimit (tooManyFields()): an empty field costs no
//    byte of the text but a string, and a line of delimiters would otherwise take
//    memory without bound.
//  - Input is read as it arrives (read(2) on a descriptor): a pipe's rows are handed out
//    without waiting for a full buffer; the wait hook runs before each read, so that
//    the caller can flush what it has written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ampelora::loadlist {

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

class CsvReader {
 public:
  // The most fields of a record kept: a spreadsheet's most columns (16 384 in Excel,
  // column XFD, and in LibreOffice Calc), so that no real list comes near it.
  static constexpr std::size_t kFieldLimit = 16384;

  explicit CsvReader(std::FILE* in, std::size_t bufferSize = 1 << 16);

  // Tells whether a header cell names a quantity, for choosing the delimiter.
  void setHeaderProbe(std::function<bool(std::string_view)> probe) { probe_ = std::move(probe); }
  // Runs before every read of the input.
  void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }
  // The most bytes of a record kept. With `abandon`, a longer record ends next() at once,
  // the rest of the input unread.
  void setRecordLimit(std::size_t bytes, bool abandon) {
    limit_ = bytes;
    abandon_ = abandon;
  }

  // Reads the next record into fields(). False at the end of the input.
  bool next();

  // The fields of the last record; only the first count() are the record's.
  std::size_t count() const { return count_; }
  std::string_view field(std::size_t i) const { return fields_[i]; }
  // The line on which the last record starts, from 1.
  long line() const { return line_; }
  // The last record ended inside quotes at the end of the input (or, abandoned for its
  // length, was inside quotes then).
  bool unterminatedQuote() const { return unterminated_; }
  // The last record was longer than the limit: its fields are cut.
  bool tooLong() const { return tooLong_; }
  // The last record had more than kFieldLimit fields: only the first kFieldLimit are.
  bool tooManyFields() const { return tooManyFields_; }
  // A read error on the stream, and its errno.
  bool failed() const { return failed_; }
  int error() const { return errno_; }
  // The input is not text: reading stopped there.
  bool notText() const { return notText_; }

  // Known after the first next().
  char delimiter() const { return delimiter_; }
  bool byteOrderMark() const { return bom_; }
  Encoding encoding() const { return encoding_; }
  // The line break that ended the first record that was not a blank line: "\n",
  // "\r\n" or "\r"; "\r\n" while no record has ended with one.
  std::string_view lineEnd() const { return lineEnd_; }

 private:
  bool fill();     // more input into the buffer; false at the end
  bool readRaw();  // more bytes of the input into raw_; false at the end
  void decode();   // raw_ into the buffer, as much as fits
  void detect();   // the encoding, the BOM and the delimiter, from the start of the input
  std::string& newField();
  void append(std::string* field, const char* from, const char* to);

  std::FILE* in_;
  int fd_;
  std::vector<char> buffer_;  // decoded text, UTF-8
  std::size_t pos_ = 0, end_ = 0;
  std::vector<char> raw_;  // input bytes not decoded yet
  std::size_t rawPos_ = 0, rawEnd_ = 0;
  bool rawEof_ = false;
  bool eof_ = false, failed_ = false, notText_ = false;
  int errno_ = 0;
  bool started_ = false;
  Encoding encoding_ = Encoding::Utf8;

  std::function<bool(std::string_view)> probe_;
  std::function<void()> waitHook_;
  std::size_t limit_ = std::size_t{1} << 20;
  bool abandon_ = false;

  std::vector<std::string> fields_;  // kept across records: their storage is reused
  std::string excess_;               // each field beyond kFieldLimit in turn
  std::size_t count_ = 0;
  std::size_t recordBytes_ = 0;
  long line_ = 0;
  long nextLine_ = 1;
  bool afterCr_ = false;  // the last character taken was a CR inside quotes
  bool unterminated_ = false;
  bool tooLong_ = false;
  bool tooManyFields_ = false;
  char delimiter_ = ',';
  bool bom_ = false;
  std::string_view lineEnd_ = "\r\n";
  bool lineEndKnown_ = false;
};

}  // namespace ampelora::loadlist
