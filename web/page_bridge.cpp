// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's window in the browser page: a headless window that the page shows
// and that the user's clicks and typing drive, through the same handlers and
// "Calculer" as the desktop window. The page lays the window out from its control table
// (written when the page is built, window_layout.cpp) and, after every action, shows
// what ampelora_window_state() gives. Texts are UTF-8; a returned string stays valid
// until the next call of the same function.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "headless/headless_window.h"
#include "headless/json_writer.h"
#include "window/control_table.h"

namespace {

using namespace ampelora;

HeadlessWindow& pageWindow() {
  static HeadlessWindow w = [] {
    HeadlessWindow window;
    // The value behind each field, for what the page draws from the results.
    window.setRecordValues(true);
    return window;
  }();
  return w;
}

// The state's JSON, written into one string. Member names are the controls' object
// names and fixed keys.
std::string stateJson(const HeadlessWindow& w) {
  JsonWriter json;
  json.reserve(4096);
  json.beginObject().key("fields").beginObject();
  for (Field f : kAllFields) {
    const HeadlessWindow::FieldState& s = w.field(f);
    json.key(objectName(f))
        .beginObject()
        .member("text", s.text)
        .member("readOnly", s.readOnly)
        .member("enabled", s.enabled)
        .member("visible", s.visible)
        .member("background", hexColour(s.background))
        .member("foreground", hexColour(s.foreground))
        .key("value")
        .number(w.value(f))
        .endObject();
  }
  json.endObject().key("groups").beginObject();
  for (int g = 0; g < kGroupCount; ++g) {
    const auto group = static_cast<Group>(g);
    json.member(objectName(group), w.enabled(group));
  }
  json.endObject().key("radios").beginObject();
  for (int r = 0; r < kRadioCount; ++r) {
    const HeadlessWindow::RadioState& s = w.radio(static_cast<Radio>(r));
    json.key(objectName(static_cast<Radio>(r)))
        .beginObject()
        .member("checked", s.checked)
        .member("enabled", s.enabled)
        .member("visible", s.visible)
        .endObject();
  }
  json.endObject().key("items").beginObject();
  for (int i = 0; i < kItemCount; ++i) {
    const auto item = static_cast<Item>(i);
    json.member(objectName(item), w.checked(item));
  }
  json.endObject().key("boxes").beginArray();
  for (const ShownBox& box : w.boxes())
    json.beginObject()
        .member("kind", box.kind == ShownBox::Message ? "message" : "error")
        .member("text", box.text)
        .endObject();
  return json.endArray().endObject().take();
}

template <class Control, std::size_t N>
int find(const std::array<const char*, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

extern "C" {

// The window's state: every field, group box, radio button and menu item, and the boxes
// the last "Calculer" showed, in order.
const char* ampelora_window_state() {
  static std::string state;
  state = stateJson(pageWindow());
  return state.c_str();
}

// A click on a menu item or a radio button, by object name; the boxes of the last
// "Calculer" are forgotten. Returns 0, or -1 for no such control.
int ampelora_window_click(const char* name) {
  if (name == nullptr) return -1;
  HeadlessWindow& w = pageWindow();
  if (const int i = find<Item>(kItemNames, name); i >= 0) {
    w.clearBoxes();
    w.click(static_cast<Item>(i));
    return 0;
  }
  if (const int r = find<Radio>(kRadioNames, name); r >= 0) {
    w.clearBoxes();
    w.click(static_cast<Radio>(r));
    return 0;
  }
  return -1;
}

// The user's typing: the field's whole text. Returns 0, or -1 for no such field.
int ampelora_window_type(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return -1;
  const int f = find<Field>(kFieldNames, name);
  if (f < 0) return -1;
  pageWindow().type(static_cast<Field>(f), text);
  return 0;
}

// "Calculer".
void ampelora_window_calculate() { pageWindow().pressCalculate(); }

// The decimal separator of the page's window: '.' or ','.
void ampelora_window_set_separator(int separator) {
  pageWindow().setDecimalSeparator(static_cast<char>(separator));
}

}  // extern "C"
