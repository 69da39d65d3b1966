// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "headless/json_writer.h"
#include "output_columns.h"
#include "printable.h"
#include "text_encoding.h"

namespace ampelora::loadlist {

bool Output::flush() {
  if (!ok_) {
    used_ = 0;
    return false;
  }
  if (used_ != 0) {
    std::string_view bytes(buffer_.data(), used_);
    if (encoding_ != Encoding::Utf8) {
      // The buffer holds whole fields, so whole characters. A UTF-8 character of n bytes
      // takes at most n in Windows-1252 and 2n in UTF-16.
      encoded_.resize(2 * bytes.size());
      char* out = encoded_.data();
      const bool le = encoding_ == Encoding::Utf16LE;
      const bool windows1252 = encoding_ == Encoding::Windows1252;
      const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        *out++ = le ? low : high;
        *out++ = le ? high : low;
      };
      // Local pointers: the stores through `out` could alias the members otherwise.
      const char* const in = bytes.data();
      const std::size_t size = bytes.size();
      const auto ascii = [in](std::size_t i) { return static_cast<unsigned char>(in[i]) < 0x80; };
      for (std::size_t i = 0; i < size;) {
        // Runs of ASCII, the same characters in every encoding.
        std::size_t run = i;
        for (std::uint64_t word; run + 8 <= size; run += 8) {  // eight bytes at a time
          std::memcpy(&word, in + run, 8);
          if ((word & 0x8080808080808080) != 0) break;
        }
        while (run < size && ascii(run)) ++run;
        if (windows1252) {
          std::memcpy(out, in + i, run - i);
          out += run - i;
        } else if (le) {  // two loops of fixed offsets, which the compiler vectorises
          for (std::size_t j = 0; j < run - i; ++j) {
            out[2 * j] = in[i + j];
            out[2 * j + 1] = '\0';
          }
          out += 2 * (run - i);
        } else {
          for (std::size_t j = 0; j < run - i; ++j) {
            out[2 * j] = '\0';
            out[2 * j + 1] = in[i + j];
          }
          out += 2 * (run - i);
        }
        i = run;
        if (i == size) break;
        const int length = utf8Length(bytes.substr(i));
        const char32_t c = length > 0 ? decodeUtf8(bytes.substr(i), length) : U'?';
        i += length > 0 ? static_cast<std::size_t>(length) : 1;
        if (windows1252) {
          const int b = toWindows1252(c);
          *out++ = static_cast<char>(b >= 0 ? b : '?');
        } else if (c >= 0x10000) {
          unit(0xD800 + ((c - 0x10000) >> 10));
          unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
          unit(c);
        }
      }
      bytes = std::string_view(encoded_.data(), static_cast<std::size_t>(out - encoded_.data()));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
      ok_ = false;
      errno_ = errno;
    }
    used_ = 0;
    written_ = true;
  }
  if (ok_ && std::fflush(out_) != 0) {
    ok_ = false;
    errno_ = errno;
  }
  return ok_;
}

namespace {

// The text, written in `encoding`, begins with the bytes of a byte order mark: UTF-8's
// EF BB BF, or UTF-16's FF FE or FE FF ("ÿþ", "þÿ" and "ï»¿" in Windows-1252, U+FEFF
// in UTF-8).
bool startsLikeByteOrderMark(std::string_view text, Encoding encoding) {
  std::string bytes;  // the first three, written as Output::flush() writes them
  if (encoding == Encoding::Utf8) bytes = text.substr(0, 3);
  for (std::size_t i = 0; i < text.size() && bytes.size() < 3;) {
    const int length = utf8Length(text.substr(i));
    const char32_t c = length > 0 ? decodeUtf8(text.substr(i), length) : U'?';
    i += length > 0 ? static_cast<std::size_t>(length) : 1;
    if (encoding == Encoding::Windows1252) {
      const int b = toWindows1252(c);
      bytes += static_cast<char>(b >= 0 ? b : '?');
    } else {
      const char16_t unit = c >= 0x10000 ? static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10))
                                         : static_cast<char16_t>(c);
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += encoding == Encoding::Utf16LE ? low : high;
      bytes += encoding == Encoding::Utf16LE ? high : low;
    }
  }
  const std::string_view start = bytes;
  return start.starts_with("\xEF\xBB\xBF") || start.starts_with("\xFF\xFE") ||
         start.starts_with("\xFE\xFF");
}

}  // namespace

void CsvWriter::csvField(std::string_view text) {
  if (escape_) {
    escaped_ = printable(text, std::string::npos);
    text = escaped_;
  }
  // The output's first bytes read as a byte order mark when they are one: a reader
  // (this program's own) would take "ÿþ" of a Windows-1252 file for UTF-16's mark, and
  // U+FEFF of a UTF-8 file without a mark for UTF-8's, and drop or misread it. A first
  // field that would begin so goes in quotes, which an RFC 4180 reader takes off: the
  // same text in the same encoding, where a mark of the output's own would claim an
  // encoding it may not be in, and any change to the text would not read back.
  bool quote = false;
  if (!begun_) [[unlikely]] {
    begun_ = true;
    quote = out_.empty() && startsLikeByteOrderMark(text, out_.encoding());
  }
  // The delimiter, then the text as it is unless it holds a character that needs
  // quotes; then quoted, with its quotes doubled.
  char* const start = out_.room(2 * text.size() + 3);
  char* p = start;
  if (!first_) *p++ = delimiter_;
  first_ = false;
  std::size_t plain = 0;
  while (plain < text.size() && !quoted_[static_cast<unsigned char>(text[plain])]) ++plain;
  if (plain == text.size() && !quote) {
    if (!text.empty()) std::memcpy(p, text.data(), text.size());  // an empty view's may be null
    p += text.size();
  } else {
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
  if (capture_ != nullptr) capture_->endRecord();
  if (json_) {
    jsonRecord();
    row_.clear();
    return;
  }
  out_.write(lineEnd_);
  first_ = true;
}

void CsvWriter::jsonRecord() {
  if (keys_.empty()) {
    keys_ = row_;
    values_.clear();
    return;
  }
  JsonWriter object;
  object.beginObject();
  if (line_ != 0) object.member("line", line_);
  if (!regime_.empty()) object.member("regime", regime_);
  for (std::size_t i = 0; i < row_.size() && i < keys_.size(); ++i) {
    const std::string& value = row_[i];
    const std::string& key = keys_[i];
    // The status and message always; other fields when they hold something.
    if (value.empty() && key != kStatusKey && key != kMessageKey) continue;
    object.key(key);
    const bool numeric = i >= numbers_ && i + 2 < keys_.size();
    if (numeric && values_[i])
      object.number(*values_[i]);
    else if (numeric && (value == "+Inf" || value == "-Inf"))
      object.null();
    else if (numeric)
      object.numberText(value);
    else
      object.string(value);
  }
  object.endObject();
  out_.write(object.text());
  out_.write("\n");
  values_.clear();
}

}  // namespace ampelora::loadlist
