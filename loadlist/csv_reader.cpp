// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text_encoding.h"

namespace ampelora::loadlist {
namespace {

bool isControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F;
}

// The fields of one line (no line break inside), quotes taken off, for the probe; the
// first CsvReader::kFieldLimit of them, as a record keeps.
std::vector<std::string> splitLine(std::string_view line, char delimiter) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!quoted && line[i] == delimiter && cells.size() == CsvReader::kFieldLimit) break;
    const char c = line[i];
    if (quoted) {
      if (c != '"')
        cells.back().push_back(c);
      else if (i + 1 < line.size() && line[i + 1] == '"')
        cells.back().push_back(line[++i]);
      else
        quoted = false;
    } else if (c == '"' && cells.back().empty()) {
      quoted = true;
    } else if (c == delimiter) {
      cells.emplace_back();
    } else {
      cells.back().push_back(c);
    }
  }
  return cells;
}

// The delimiter a line holds most of, outside quotes: ';' before tab before ','.
char mostOf(std::string_view line, std::string_view candidates) {
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',' && candidates.find(',') != std::string_view::npos;
    semicolons += c == ';' && candidates.find(';') != std::string_view::npos;
    tabs += c == '\t' && candidates.find('\t') != std::string_view::npos;
  }
  if (semicolons > commas && semicolons >= tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  if (commas == 0 && candidates.find(',') == std::string_view::npos) return candidates.front();
  return ',';
}

}  // namespace

CsvReader::CsvReader(std::FILE* in, std::size_t bufferSize)
    : in_(in),
      fd_(fileno(in)),
      buffer_(std::max<std::size_t>(bufferSize, 8)),
      raw_(std::max<std::size_t>(bufferSize, 4)) {}

bool CsvReader::readRaw() {
  if (rawEof_) return false;
  std::memmove(raw_.data(), raw_.data() + rawPos_, rawEnd_ - rawPos_);
  rawEnd_ -= rawPos_;
  rawPos_ = 0;
  if (waitHook_) waitHook_();
  char* const at = raw_.data() + rawEnd_;
  const std::size_t room = raw_.size() - rawEnd_;
  std::size_t got = 0;
  if (fd_ >= 0) {
    // What is there, without waiting for a full buffer: a pipe's rows as they come.
    ssize_t n;
    do n = ::read(fd_, at, room);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      failed_ = true;
      errno_ = errno;
    }
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
  } else {
    got = std::fread(at, 1, room, in_);
    if (got == 0 && std::ferror(in_) != 0) {
      failed_ = true;
      errno_ = errno;
    }
  }
  if (got == 0) {
    rawEof_ = true;
    return false;
  }
  rawEnd_ += got;
  return true;
}

void CsvReader::decode() {
  const auto raw = [&](std::size_t i) { return static_cast<unsigned char>(raw_[i]); };
  char* const out = buffer_.data();
  const std::size_t size = buffer_.size();
  const bool utf16 = encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE;
  // In UTF-16, the byte of each unit that is 0 for ASCII, and the one that holds it.
  const std::size_t zero = encoding_ == Encoding::Utf16LE ? 1 : 0, ascii = 1 - zero;
  while (rawPos_ < rawEnd_ && size - end_ >= 4) {
    // Runs of plain ASCII at once, as most of a CSV file is.
    if (utf16) {
      // Local pointers: the stores through `to` could alias the members otherwise.
      const auto* from = reinterpret_cast<const unsigned char*>(raw_.data()) + rawPos_;
      const std::size_t units = std::min((rawEnd_ - rawPos_) / 2, size - end_ - 3);
      char* const to = out + end_;
      std::size_t n = 0;
      for (; n < units; ++n) {
        const unsigned char high = from[2 * n + zero], low = from[2 * n + ascii];
        if (high != 0 || low >= 0x80 || low == 0) break;
        to[n] = static_cast<char>(low);
      }
      if (n > 0) {
        end_ += n;
        rawPos_ += 2 * n;
        continue;
      }
    } else {
      std::size_t i = rawPos_;
      const std::size_t stop = std::min(rawEnd_, rawPos_ + (size - end_ - 3));
      while (i < stop && raw(i) < 0x80 && raw(i) != 0) ++i;
      if (i > rawPos_) {
        std::memcpy(out + end_, raw_.data() + rawPos_, i - rawPos_);
        end_ += i - rawPos_;
        rawPos_ = i;
        continue;
      }
    }
    char32_t c;
    std::size_t used;
    switch (encoding_) {
      case Encoding::Utf8: {
        const std::string_view rest(raw_.data() + rawPos_, rawEnd_ - rawPos_);
        const int length = utf8Length(rest);
        if (length < 0 && !rawEof_) return;  // the rest of the character is to come
        if (length > 0) {
          c = decodeUtf8(rest, length);
          used = static_cast<std::size_t>(length);
        } else {
          // A byte that starts no valid character, past the start that chose UTF-8: it
          // is read as Windows-1252, so the text handed out stays valid UTF-8.
          c = fromWindows1252(raw(rawPos_));
          used = 1;
        }
        break;
      }
      case Encoding::Windows1252:
        c = fromWindows1252(raw(rawPos_));
        used = 1;
        break;
      default: {
        const bool le = encoding_ == Encoding::Utf16LE;
        const auto unit = [&](std::size_t i) -> char32_t {
          return le ? raw(i) | (raw(i + 1) << 8) : (raw(i) << 8) | raw(i + 1);
        };
        if (rawEnd_ - rawPos_ < 2) {
          if (!rawEof_) return;
          c = 0xFFFD;  // an odd byte at the end
          used = rawEnd_ - rawPos_;
          break;
        }
        c = unit(rawPos_);
        used = 2;
        if (c >= 0xD800 && c <= 0xDBFF) {
          if (rawEnd_ - rawPos_ < 4 && !rawEof_) return;
          const char32_t low = rawEnd_ - rawPos_ >= 4 ? unit(rawPos_ + 2) : 0;
          if (low >= 0xDC00 && low <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            used = 4;
          } else {
            c = 0xFFFD;
          }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
          c = 0xFFFD;
        }
        break;
      }
    }
    if (c == 0) {
      notText_ = true;  // a NUL: binary data, not a text file
      rawPos_ = rawEnd_;
      rawEof_ = true;
      return;
    }
    rawPos_ += used;
    end_ += writeUtf8(c, out + end_);
  }
}

bool CsvReader::fill() {
  if (eof_) return false;
  // Keep what is not read yet at the front.
  std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  const std::size_t before = end_;
  for (;;) {
    decode();
    if (end_ > before) return true;
    if (buffer_.size() - end_ < 4 || notText_ || (rawEof_ && rawPos_ == rawEnd_)) break;
    if (!readRaw() && rawPos_ == rawEnd_) break;
  }
  eof_ = end_ == before;
  return !eof_;
}

void CsvReader::detect() {
  // The encoding: a byte order mark, else UTF-8 when the first bytes are valid UTF-8.
  while (rawEnd_ < 3 && readRaw()) {
  }
  const std::string_view start(raw_.data(), rawEnd_);
  if (start.starts_with("\xEF\xBB\xBF")) {
    bom_ = true;
    rawPos_ = 3;
  } else if (start.starts_with("\xFF\xFE")) {
    bom_ = true;
    encoding_ = Encoding::Utf16LE;
    rawPos_ = 2;
  } else if (start.starts_with("\xFE\xFF")) {
    bom_ = true;
    encoding_ = Encoding::Utf16BE;
    rawPos_ = 2;
  } else {
    std::size_t controls = 0;
    bool valid = true;
    for (std::size_t i = 0; i < rawEnd_;) {
      const int length = utf8Length(start.substr(i));
      if (length < 0) break;  // cut by the end of what was read
      if (length == 0) {
        valid = false;
        ++i;
        continue;
      }
      controls += isControl(static_cast<unsigned char>(start[i]));
      if (start[i] == '\0') notText_ = true;
      i += static_cast<std::size_t>(length);
    }
    if (!valid) encoding_ = Encoding::Windows1252;
    // Text has few control characters; a start made largely of them is binary data.
    if (controls * 4 > rawEnd_ && controls >= 8) notText_ = true;
    if (notText_) {
      rawPos_ = rawEnd_;
      rawEof_ = eof_ = true;
      return;
    }
  }

  // The delimiter: of the header line, the first that names a quantity when split by
  // one; lines up to a buffer's worth are looked at.
  std::size_t lineStart = 0, i = 0;
  bool quoted = false;
  bool haveFirst = false;
  for (;;) {
    if (i == end_) {
      if (buffer_.size() - end_ < 4 || !fill()) break;
      continue;
    }
    const char c = buffer_[i];
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '\n' && c != '\r')) {
      ++i;
      continue;
    }
    const std::string_view line(buffer_.data() + lineStart, i - lineStart);
    ++i;
    lineStart = i;
    if (line.empty()) continue;
    if (!haveFirst) {
      haveFirst = true;
      delimiter_ = mostOf(line, ",;\t");
    }
    if (!probe_) break;
    std::string naming;
    for (const char d : {';', '\t', ','}) {
      const std::vector<std::string> cells = splitLine(line, d);
      if (std::any_of(cells.begin(), cells.end(), [&](const std::string& s) { return probe_(s); }))
        naming += d;
    }
    if (!naming.empty()) {
      delimiter_ = mostOf(line, naming);
      return;
    }
  }
  // A last line without a line break.
  if (lineStart < end_ && !quoted) {
    const std::string_view line(buffer_.data() + lineStart, end_ - lineStart);
    std::string naming;
    if (probe_)
      for (const char d : {';', '\t', ','}) {
        const std::vector<std::string> cells = splitLine(line, d);
        if (std::any_of(cells.begin(), cells.end(),
                        [&](const std::string& s) { return probe_(s); }))
          naming += d;
      }
    if (!naming.empty())
      delimiter_ = mostOf(line, naming);
    else if (!haveFirst)
      delimiter_ = mostOf(line, ",;\t");
  }
}

std::string& CsvReader::newField() {
  if (count_ == kFieldLimit) {
    // Read but not kept; its text still counts towards the record's length.
    tooManyFields_ = true;
    excess_.clear();
    return excess_;
  }
  if (count_ == fields_.size()) fields_.emplace_back();
  std::string& f = fields_[count_++];
  f.clear();
  return f;
}

void CsvReader::append(std::string* field, const char* from, const char* to) {
  auto n = static_cast<std::size_t>(to - from);
  if (recordBytes_ + n > limit_) {
    n = limit_ - recordBytes_;
    tooLong_ = true;
  }
  field->append(from, n);
  recordBytes_ += n;
}

bool CsvReader::next() {
  if (!started_) {
    started_ = true;
    detect();
  }
  for (;;) {  // until a record that is not a blank line
    count_ = 0;
    recordBytes_ = 0;
    unterminated_ = false;
    tooLong_ = false;
    tooManyFields_ = false;
    afterCr_ = false;
    line_ = nextLine_;
    if (pos_ == end_ && !fill()) return false;

    std::string* field = &newField();
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the current field started with a quote
    bool ended = false;
    std::string_view lineEnd = "\n";
    while (!ended) {
      if (tooLong_ && abandon_) {
        unterminated_ = quoted;
        return true;
      }
      if (pos_ == end_ && !fill()) {
        unterminated_ = quoted;
        break;
      }
      const char* p = buffer_.data() + pos_;
      const char* const stop = buffer_.data() + end_;
      if (quoted) {
        // Plain data up to the next quote. Each CR is a line break, and each LF not
        // right after a CR, even when the pair straddles two buffers.
        const char* q =
            static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(stop - p)));
        const char* upTo = q != nullptr ? q : stop;
        for (const char* c = p; c < upTo; ++c) {
          if (*c == '\r') {
            ++nextLine_;
            afterCr_ = true;
          } else {
            nextLine_ += *c == '\n' && !afterCr_;
            afterCr_ = false;
          }
        }
        append(field, p, upTo);
        pos_ = static_cast<std::size_t>(upTo - buffer_.data());
        if (q == nullptr) continue;
        afterCr_ = false;
        // A quote: "" is a quote, one alone closes the quotes.
        if (q + 1 == stop) {
          if (!fill()) {
            ++pos_;
            quoted = false;
            continue;
          }
          continue;  // look again with the next character at hand
        }
        pos_ += q[1] == '"' ? 2 : 1;
        if (q[1] == '"')
          append(field, q, q + 1);
        else
          quoted = false;
        continue;
      }
      // Outside quotes: data up to a delimiter, quote or line break.
      const char* c = p;
      while (c < stop && *c != delimiter_ && *c != '"' && *c != '\n' && *c != '\r') ++c;
      append(field, p, c);
      pos_ = static_cast<std::size_t>(c - buffer_.data());
      if (c == stop) continue;
      ++pos_;
      if (*c == delimiter_) {
        field = &newField();
        wasQuoted = false;
      } else if (*c == '"') {
        // Quotes open at the start of a field; elsewhere a quote is data.
        if (field->empty() && !wasQuoted) {
          wasQuoted = quoted = true;
        } else {
          append(field, c, c + 1);
        }
      } else {
        if (*c == '\r') {
          if (pos_ == end_) fill();
          const bool pair = pos_ < end_ && buffer_[pos_] == '\n';
          pos_ += pair;
          lineEnd = pair ? "\r\n" : "\r";
        }
        ++nextLine_;
        ended = true;
      }
    }
    const bool blank = count_ == 1 && fields_[0].empty() && !wasQuoted;
    if (!blank && ended && !lineEndKnown_) {
      lineEndKnown_ = true;
      lineEnd_ = lineEnd;
    }
    if (!blank || unterminated_) return true;
    if (pos_ == end_ && eof_) return false;
  }
}

}  // namespace ampelora::loadlist
