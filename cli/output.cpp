// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

namespace ampelora::cli {

bool Output::flush() {
  if (used_ != 0) {
    if (std::fwrite(buffer_.data(), 1, used_, out_) != used_) ok_ = false;
    used_ = 0;
  }
  if (std::fflush(out_) != 0) ok_ = false;
  return ok_;
}

void CsvWriter::field(std::string_view text) {
  // The delimiter, then the text copied as it is unless it holds a character that
  // needs quotes; then the text again, quoted, with its quotes doubled.
  char* const start = out_.room(2 * text.size() + 3);
  char* p = start;
  if (!first_) *p++ = delimiter_;
  first_ = false;
  char* const body = p;
  bool plain = true;
  for (char c : text) {
    if (c == delimiter_ || c == '"' || c == '\r' || c == '\n') {
      plain = false;
      break;
    }
    *p++ = c;
  }
  if (!plain) {
    p = body;
    *p++ = '"';
    for (char c : text) {
      if (c == '"') *p++ = '"';
      *p++ = c;
    }
    *p++ = '"';
  }
  out_.commit(static_cast<std::size_t>(p - start));
}

void CsvWriter::endRecord() {
  out_.write("\r\n");
  first_ = true;
}

}  // namespace ampelora::cli
