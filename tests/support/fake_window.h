// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory window for testing the logic without a toolkit. It starts in the
// window's initial state, records every box and every text write in order, and runs
// the radio buttons' click handlers by the same rule as the real window.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "config/handlers.h"
#include "engine/window.h"

namespace ampelora::testing {

struct Box {
  enum Kind { Message, Error } kind;
  std::string text;
  friend bool operator==(const Box&, const Box&) = default;
};

struct FieldState {
  std::string text;
  bool readOnly = false;
  bool visible = true;
  bool enabled = true;
  Rgb background{255, 255, 255};
  Rgb foreground = kRed;
};

class FakeWindow : public Window {
 public:
  FakeWindow() {
    fields[idx(Field::P)].background = kYellow;
    fields[idx(Field::P)].foreground = kBlue;
    fields[idx(Field::Q)].background = kYellow;
    fields[idx(Field::Q)].foreground = kBlue;
    for (Field f : {Field::K, Field::SIN, Field::TAN, Field::U}) fields[idx(f)].readOnly = true;
    groups = {true, true, false, false, false, false};
    radios[idx(Radio::PHI)].checked = true;
    radios[idx(Radio::V)].checked = true;
    items[idx(Item::PQ1)] = true;
    items[idx(Item::triphas1)] = true;
  }

  template <class E>
  static constexpr int idx(E e) {
    return static_cast<int>(e);
  }

  FieldState& field(Field f) { return fields[idx(f)]; }
  const FieldState& field(Field f) const { return fields[idx(f)]; }
  // The user's typing: the text changes, no write is recorded. (Assigning the string
  // from a character pointer instead makes GCC 12 at -O2 warn of a memcpy overlap that
  // cannot happen, -Wrestrict.)
  void type(Field f, std::string_view t) { field(f).text = std::string(t); }

  // Window
  std::string text(Field f) const override { return field(f).text; }
  void setText(Field f, std::string_view t) override {
    field(f).text = std::string(t);
    writes.emplace_back(f, std::string(t));
  }
  bool readOnly(Field f) const override { return field(f).readOnly; }
  void setReadOnly(Field f, bool v) override { field(f).readOnly = v; }
  void setBackground(Field f, Rgb c) override { field(f).background = c; }
  void setForeground(Field f, Rgb c) override { field(f).foreground = c; }
  void setVisible(Field f, bool v) override { field(f).visible = v; }
  void setEnabled(Field f, bool v) override { field(f).enabled = v; }

  bool enabled(Group g) const override { return groups[idx(g)]; }
  void setEnabled(Group g, bool v) override { groups[idx(g)] = v; }

  bool checked(Radio r) const override { return radios[idx(r)].checked; }
  void setChecked(Radio r, bool v) override {
    auto& button = radios[idx(r)];
    if (!v || button.checked) {
      button.checked = v;
      return;
    }
    const bool powerFactor = idx(r) <= idx(Radio::TAN);
    for (int i = 0; i < kRadioCount; ++i)
      if ((i <= idx(Radio::TAN)) == powerFactor) radios[i].checked = false;
    button.checked = true;
    radioClicks.push_back(r);
    radioClicked(*this, r);
  }
  void setEnabled(Radio r, bool v) override { radios[idx(r)].enabled = v; }
  void setVisible(Radio r, bool v) override { radios[idx(r)].visible = v; }

  bool checked(Item i) const override { return items[idx(i)]; }
  void setChecked(Item i, bool v) override { items[idx(i)] = v; }
  Item configurationItem(int position) const override { return static_cast<Item>(position); }

  void showMessage(std::string_view t) override { boxes.push_back({Box::Message, std::string(t)}); }
  void showError(std::string_view t) override { boxes.push_back({Box::Error, std::string(t)}); }

  char decimalSeparator() const override { return separator; }

  // Helpers for tests.
  bool hasInputColours(Field f) const {
    return field(f).background == kYellow && field(f).foreground == kBlue;
  }
  bool hasOutputColours(Field f) const {
    return field(f).background == kWhite && field(f).foreground == kRed;
  }
  // A user click on a radio button: only the unchecked one changes anything.
  void clickRadio(Radio r) { setChecked(r, true); }
  void clearRecords() {
    boxes.clear();
    writes.clear();
    radioClicks.clear();
  }

  struct RadioState {
    bool checked = false;
    bool enabled = true;
    bool visible = true;
  };

  std::array<FieldState, kFieldCount> fields{};
  std::array<bool, kGroupCount> groups{};
  std::array<RadioState, kRadioCount> radios{};
  std::array<bool, kItemCount> items{};
  char separator = ',';
  std::vector<Box> boxes;
  std::vector<std::pair<Field, std::string>> writes;
  std::vector<Radio> radioClicks;
};

}  // namespace ampelora::testing
