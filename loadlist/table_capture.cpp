// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_capture.h"

#include "output_columns.h"

namespace ampelora::loadlist {

// Files each finished record by its place and status: the first is the header, which locates the
// status column for those after it, "total" goes to total_, and the others are counted and kept
// within the limits.
void TableCapture::endRecord() {
  const std::size_t count = count_;
  count_ = 0;
  if (!headerDone_) {
    headerDone_ = true;
    header_.assign(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t c = 0; c < header_.size(); ++c) {
      if (header_[c] == kStatusKey) statusColumn_ = c;
      if (header_[c] == kMessageKey) messageColumn_ = c;
    }
    return;
  }
  const std::string_view status =
      statusColumn_ < count ? std::string_view(current_[statusColumn_]) : std::string_view();
  if (status == "total") {
    total_.assign(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(count));
    return;
  }
  ++(status == "ok" ? ok_ : notOk_);
  // Rows are counted before this test, so the counts go on past the limits. full_ stays set: a
  // later, shorter row that would fit is left out too, and rows_ remains an unbroken start of the
  // list.
  if (full_ || rows_.size() >= rowLimit_ || cellsKept_ + count > cellLimit_) {
    full_ = true;
    return;
  }
  cellsKept_ += count;
  rows_.push_back({std::string(status),
                   {current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(count)}});
}

}  // namespace ampelora::loadlist
