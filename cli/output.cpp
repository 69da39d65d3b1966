// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include <cerrno>

#include "text_encoding.h"

namespace ampelora::cli {

// Sends buffered bytes to a stream, converting them from UTF-8 when another encoding is set, and
// formats CSV fields straight into that buffer. CsvWriter reserves room, fills it and commits the
// length used; flush() later encodes and writes it. The first failed write is remembered with its
// errno, and from then on flush() drops the buffer and returns false.
bool Output::flush() {
  if (!ok_) {
    used_ = 0;
    return false;
  }
  if (used_ != 0) {
    std::string_view bytes(buffer_.data(), used_);
    if (encoding_ != Encoding::Utf8) {
      // The buffer holds whole fields, so whole characters.
      encoded_.clear();
      for (std::size_t i = 0; i < bytes.size();) {
        // An invalid sequence becomes '?' and advances one byte, so the loop always moves on.
        int length = utf8Length(bytes.substr(i));
        const char32_t c = length > 0 ? decodeUtf8(bytes.substr(i), length) : U'?';
        i += length > 0 ? static_cast<std::size_t>(length) : 1;
        if (encoding_ == Encoding::Windows1252) {
          const int b = toWindows1252(c);
          encoded_.push_back(static_cast<char>(b >= 0 ? b : '?'));
          continue;
        }
        const auto unit = [&](char32_t u) {
          const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
          if (encoding_ == Encoding::Utf16LE)
            encoded_.append({low, high});
          else
            encoded_.append({high, low});
        };
        // Above U+FFFF a character takes two surrogates: U+1F600 leaves 0xF600, giving D83D then
        // DE00.
        if (c >= 0x10000) {
          unit(0xD800 + ((c - 0x10000) >> 10));
          unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
          unit(c);
        }
      }
      bytes = encoded_;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
      ok_ = false;
      errno_ = errno;
    }
    used_ = 0;
  }
  if (ok_ && std::fflush(out_) != 0) {
    ok_ = false;
    errno_ = errno;
  }
  return ok_;
}

void CsvWriter::field(std::string_view text) {
  if (escape_) {
    escaped_ = printable(text, std::string::npos);
    text = escaped_;
  }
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
  // Goes back to just after the delimiter, overwriting the partial plain copy.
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
