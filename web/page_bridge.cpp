// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's window in the browser page: a headless window that the page shows
// and that the user's clicks and typing drive, through the same handlers and
// "Calculer" as the desktop window. The page lays the window out from its control table
// (written when the page is built, window_layout.cpp) and, after every action, shows
// what ampelora_window_state() gives; the capacitor bank beside the window is sized
// here too, from the window's last calculation (ampelora_window_bank()). Texts are
// UTF-8; a returned string stays valid until the next call of the same function.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "calculator/failure.h"
#include "headless/correction.h"
#include "headless/headless_window.h"
#include "headless/json_writer.h"
#include "loadlist/bank_report.h"
#include "loadlist/option_values.h"
#include "loadlist/output_columns.h"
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

// The load of the window's last "Calculer" that showed no box, for the bank: the
// window's fields may be typed over since, the bank stays that calculation's.
std::optional<Load>& lastLoad() {
  static std::optional<Load> load;
  return load;
}

// The bank for the window's last calculation, from the page's texts of the options
// (empty: not given), read and refused as ampelora-calc reads its options:
// {"status": "ok", "lines": the report's lines from "Compensation vers k = …" on,
//  "bank": the bank's values by their JSON keys (SI units),
//  "corrected": {"Q": the reactive power once corrected, "S": the apparent power's text
//  with its unit}, present when the load has one}
// or {"status": "usage" (an option's text refused), "error" (a capacitance beyond the
// doubles) or "none" (no calculation to size a bank for), "message": what to show}.
std::string bankJson(std::string_view targetText, std::string_view frequencyText,
                     std::string_view stepText, std::string_view ratedText) {
  using namespace loadlist;
  JsonWriter json;
  const auto failure = [&json](const char* status, const std::string& message) {
    return json.beginObject()
        .member("status", status)
        .member("message", message)
        .endObject()
        .take();
  };
  const std::optional<Load>& load = lastLoad();
  if (!load) return failure("none", "");

  // In the order the command line's options are read: the first refused is told.
  targetText = trimmedOption(targetText);
  if (targetText.empty()) return failure("usage", "Indiquer le facteur de puissance visé.");
  OptionValue k = targetFactor(targetText);
  if (!k.value) return failure("usage", k.error);
  CorrectionTarget target{*k.value, 50};
  Purchase purchase;
  if (const std::string_view text = trimmedOption(frequencyText); !text.empty()) {
    OptionValue f = frequency("--f", text);
    if (!f.value) return failure("usage", f.error);
    target.frequency = *f.value;
  }
  if (const std::string_view text = trimmedOption(stepText); !text.empty()) {
    OptionValue q = step(text);
    if (!q.value) return failure("usage", q.error);
    purchase.step = q.value;
  }
  if (const std::string_view text = trimmedOption(ratedText); !text.empty()) {
    OptionValue u = ratedVoltage(text);
    if (!u.value) return failure("usage", u.error);
    purchase.ratedVoltage = u.value;
  }

  const Bank bank = correction(*load, target, purchase);
  if (bank.overflow) return failure("error", faultText(FaultKind::Overflow));
  const char separator = pageWindow().decimalSeparator();
  const std::string report = bankReport(bank, target, purchase, separator);
  json.beginObject().member("status", "ok").key("lines").beginArray();
  for (std::size_t start = 0; start < report.size();) {
    const std::size_t end = report.find('\n', start);
    json.string(std::string_view(report).substr(start, end - start));
    start = end + 1;
  }
  json.endArray().key("bank").beginObject();
  for (int c = 0; c < kBankColumnCount; ++c)
    if (const std::optional<double> v = bankValue(bank, static_cast<BankColumn>(c)))
      json.member(kBankKeys[static_cast<std::size_t>(c)], *v);
  json.endObject();
  if (bank.Qafter && bank.Safter)
    json.key("corrected")
        .beginObject()
        .member("Q", *bank.Qafter)
        .member("S", apparentPowerAfter(bank, separator))
        .endObject();
  return json.endObject().take();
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
void ampelora_window_calculate() {
  HeadlessWindow& w = pageWindow();
  w.pressCalculate();
  std::optional<Load>& load = lastLoad();
  load.reset();
  const std::optional<double> p = w.value(Field::P), q = w.value(Field::Q);
  if (w.boxes().empty() && p && q)
    load = Load{*p, *q, w.value(Field::V), w.value(Field::U), w.checked(Item::SinglePhase)};
}

// The capacitor bank for the last "Calculer" that showed no box, the options as the
// page's fields hold them: the target power factor, the frequency, the step and the
// capacitors' rated voltage, each empty when not given. See bankJson().
const char* ampelora_window_bank(const char* target, const char* frequency, const char* step,
                                 const char* rated) {
  static std::string reply;
  const auto text = [](const char* t) { return std::string_view(t != nullptr ? t : ""); };
  reply = bankJson(text(target), text(frequency), text(step), text(rated));
  return reply.c_str();
}

// The decimal separator of the page's window: '.' or ','.
void ampelora_window_set_separator(int separator) {
  pageWindow().setDecimalSeparator(static_cast<char>(separator));
}

}  // extern "C"
