// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv_reader.h"

#include <cstring>

namespace ampelora::cli {

CsvReader::CsvReader(std::FILE* in, std::size_t bufferSize) : in_(in), buffer_(bufferSize) {}

bool CsvReader::fill() {
  if (eof_) return false;
  // Keep what is not read yet at the front.
  std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // only in detect()
  const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, in_);
  if (got == 0) {
    eof_ = true;
    failed_ = std::ferror(in_) != 0;
    return false;
  }
  end_ += got;
  return true;
}

void CsvReader::detect() {
  // The whole first line in the buffer: up to a line break outside quotes.
  std::size_t i = 0;
  bool quoted = false;
  for (;;) {
    if (i == end_) {
      if (!fill()) break;
      continue;
    }
    const char c = buffer_[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == '\n' || c == '\r')) break;
    ++i;
  }
  if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
    bom_ = true;
    pos_ = 3;
  }
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  quoted = false;
  for (std::size_t j = pos_; j < i; ++j) {
    const char c = buffer_[j];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs)
    delimiter_ = ';';
  else if (tabs > commas && tabs > semicolons)
    delimiter_ = '\t';
}

std::string& CsvReader::newField() {
  if (count_ == fields_.size()) fields_.emplace_back();
  std::string& f = fields_[count_++];
  f.clear();
  return f;
}

bool CsvReader::next() {
  if (!started_) {
    started_ = true;
    detect();
  }
  for (;;) {  // until a record that is not a blank line
    count_ = 0;
    unterminated_ = false;
    line_ = nextLine_;
    if (pos_ == end_ && !fill()) return false;

    std::string* field = &newField();
    bool quoted = false;     // inside quotes
    bool wasQuoted = false;  // the current field started with a quote
    bool ended = false;
    while (!ended) {
      if (pos_ == end_ && !fill()) {
        unterminated_ = quoted;
        break;
      }
      const char* p = buffer_.data() + pos_;
      const char* const stop = buffer_.data() + end_;
      if (quoted) {
        // Plain data up to the next quote.
        const char* q = static_cast<const char*>(std::memchr(p, '"', stop - p));
        const char* upTo = q != nullptr ? q : stop;
        for (const char* c = p; c < upTo; ++c)
          nextLine_ += *c == '\n' || (*c == '\r' && (c + 1 == stop || c[1] != '\n'));
        field->append(p, upTo);
        pos_ = static_cast<std::size_t>(upTo - buffer_.data());
        if (q == nullptr) continue;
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
          field->push_back('"');
        else
          quoted = false;
        continue;
      }
      // Outside quotes: data up to a delimiter, quote or line break.
      const char* c = p;
      while (c < stop && *c != delimiter_ && *c != '"' && *c != '\n' && *c != '\r') ++c;
      field->append(p, c);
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
          field->push_back('"');
        }
      } else {
        if (*c == '\r') {
          if (pos_ == end_) fill();
          if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
        }
        ++nextLine_;
        ended = true;
      }
    }
    const bool blank = count_ == 1 && fields_[0].empty() && !wasQuoted;
    if (!blank || unterminated_) return true;
    if (pos_ == end_ && eof_) return false;
  }
}

}  // namespace ampelora::cli
