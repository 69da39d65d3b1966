// SPDX-License-Identifier: GPL-3.0-or-later
// The headless window, for testing the logic without a toolkit, recording as well every
// text write and every radio button click handler run, in order. It starts in the
// window's initial state with ',' as the decimal separator.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "headless/headless_window.h"

namespace ampelora::testing {

using Box = ShownBox;

class RecordingWindow : public HeadlessWindow {
 public:
  RecordingWindow() { setDecimalSeparator(','); }

  template <class E>
  static constexpr int idx(E e) {
    return static_cast<int>(e);
  }

  void setText(Field f, std::string_view t) override {
    HeadlessWindow::setText(f, t);
    writes.emplace_back(f, std::string(t));
  }

  void setChecked(Radio r, bool v) override {
    if (v && !checked(r)) radioClicks.push_back(r);
    HeadlessWindow::setChecked(r, v);
  }
  using HeadlessWindow::setChecked;

  bool hasInputColours(Field f) const {
    return field(f).background == kYellow && field(f).foreground == kBlue;
  }
  bool hasOutputColours(Field f) const {
    return field(f).background == kWhite && field(f).foreground == kRed;
  }
  // A user click on a radio button: only the unchecked one changes anything.
  void clickRadio(Radio r) { setChecked(r, true); }
  void clearRecords() {
    clearBoxes();
    writes.clear();
    radioClicks.clear();
  }

  std::vector<std::pair<Field, std::string>> writes;
  std::vector<Radio> radioClicks;
};

}  // namespace ampelora::testing
