// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as JSON, for the page, which lays the window out from it: the
// control table, the menus, the title, fonts and colours. Built into a module of its own
// that runs when the page is built (window_table.mjs writes its JSON into the page's
// script), so that the page's module does not carry it.
#include <string>
#include <string_view>

#include "build_info.h"
#include "headless/json_writer.h"
#include "loadlist/quantities.h"
#include "window/colours.h"
#include "window/control_table.h"

namespace {

using namespace ampelora;
namespace table = ampelora::controls;

// The application title, which the boxes show: the program file's name (ampelora.js)
// without extension, its first character unchanged and the others in lower case.
constexpr char kApplicationTitle[] = "Ampelora";

const char* kindName(table::Kind k) {
  switch (k) {
    case table::Kind::GroupBox:
      return "groupbox";
    case table::Kind::Label:
      return "label";
    case table::Kind::Edit:
      return "edit";
    case table::Kind::RadioButton:
      return "radio";
    case table::Kind::Button:
      return "button";
  }
  return "";
}

std::string layoutJson() {
  JsonWriter json;
  json.beginObject()
      .member("window", table::kWindowName)
      .member("client", table::kClientName)
      .member("width", table::kClientWidth)
      .member("height", table::kClientHeight)
      .member("title", std::string(table::kTitlePrefix) + build_info::kVersion)
      .member("boxTitle", kApplicationTitle);
  json.key("fonts")
      .beginObject()
      .member("window", table::kWindowFontPixels)
      .member("field", table::kFieldFontPixels)
      .member("address", table::kAddressFontPixels)
      .endObject();
  json.key("colours")
      .beginObject()
      .member("form", hexColour(kFormColour))
      .member("address", hexColour(kAddressColour))
      .endObject();
  json.member("address", table::kWebAddressName).member("menuBar", table::kMenuBarName);
  json.key("menus").beginArray();
  for (const table::MenuRow& menu : table::kMenus) {
    json.beginObject().member("name", menu.name).member("caption", menu.caption);
    json.key("items").beginArray();
    for (int i = static_cast<int>(menu.first); i <= static_cast<int>(menu.last); ++i) {
      const auto item = static_cast<Item>(i);
      json.beginObject()
          .member("name", objectName(item))
          .member("caption", table::caption(item))
          .endObject();
    }
    json.endArray().endObject();
  }
  json.endArray().key("controls").beginArray();
  for (const table::ControlRow& row : table::kControls)
    json.beginObject()
        .member("kind", kindName(row.kind))
        .member("name", row.name)
        .member("parent", row.parent)
        .member("left", row.left)
        .member("top", row.top)
        .member("width", row.width)
        .member("height", row.height)
        .member("caption", row.caption)
        .endObject();
  json.endArray().key("fields").beginArray();
  for (Field f : kAllFields) json.string(objectName(f));
  json.endArray().key("fieldCaptions").beginObject();
  for (const table::FieldCaption& c : table::kFieldCaptions)
    json.member(objectName(c.field), c.caption);
  // Each field's unit, as the captions show it ("W" for P; empty for k, sin and tan).
  json.endObject().key("fieldUnits").beginObject();
  for (const Field f : kAllFields) json.member(objectName(f), loadlist::unitOf(f));
  return json.endObject().endObject().take();
}

}  // namespace

extern "C" {

// The window's layout: the control table, the menus, the title, fonts and colours.
const char* ampelora_window_layout() {
  static const std::string layout = layoutJson();
  return layout.c_str();
}

}  // extern "C"
