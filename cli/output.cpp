// SPDX-License-Identifier: GPL-3.0-or-later
#include "output.h"

#include <algorithm>

namespace ampelora::cli {

bool Output::flush() {
  if (!buffer_.empty()) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) ok_ = false;
    buffer_.clear();
  }
  if (std::fflush(out_) != 0) ok_ = false;
  return ok_;
}

void CsvWriter::field(std::string_view text) {
  if (!first_) out_.put(delimiter_);
  first_ = false;
  const auto special = [this](char c) {
    return c == delimiter_ || c == '"' || c == '\r' || c == '\n';
  };
  if (std::none_of(text.begin(), text.end(), special)) {
    out_.write(text);
    return;
  }
  out_.put('"');
  for (char c : text) {
    if (c == '"') out_.put('"');
    out_.put(c);
  }
  out_.put('"');
}

void CsvWriter::endRecord() {
  out_.write("\r\n");
  first_ = true;
}

}  // namespace ampelora::cli
