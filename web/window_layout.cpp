// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as JSON, for the page, which lays the window out from it: the
// control table, the menus, the title, fonts and colours. Built into a module of its own
// that runs when the page is built (window_table.mjs writes its JSON into the page's
// script), so that the page's module does not carry it.
#include <string>
#include <string_view>

#include "build_info.h"
#include "engine/colours.h"
#include "engine/control_table.h"
#include "headless/json_text.h"
#include "web/json_colour.h"

namespace {

using namespace ampelora;
using json::colour;
namespace table = ampelora::controls;

// `"key":` for an object's member.
std::string key(std::string_view name) { return jsonString(name) + ':'; }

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
  std::string out = "{";
  out += key("window") + jsonString(table::kWindowName);
  out += ',' + key("client") + jsonString(table::kClientName);
  out += ',' + key("width") + std::to_string(table::kClientWidth);
  out += ',' + key("height") + std::to_string(table::kClientHeight);
  out += ',' + key("title") + jsonString(std::string(table::kTitlePrefix) + build_info::kVersion);
  out += ',' + key("boxTitle") + jsonString(kApplicationTitle);
  out += ',' + key("fonts") + '{' + key("window") + std::to_string(table::kWindowFontPixels) + ',' +
         key("field") + std::to_string(table::kFieldFontPixels) + ',' + key("address") +
         std::to_string(table::kAddressFontPixels) + '}';
  out += ',' + key("colours") + '{' + key("form") + colour(kFormColour) + ',' + key("address") +
         colour(kAddressColour) + '}';
  out += ',' + key("address") + jsonString(table::kWebAddressName);
  out += ',' + key("menuBar") + jsonString(table::kMenuBarName);
  out += ',' + key("menus") + '[';
  for (const table::MenuRow& menu : table::kMenus) {
    if (out.back() != '[') out += ',';
    out += '{' + key("name") + jsonString(menu.name) + ',' + key("caption") +
           jsonString(menu.caption) + ',' + key("items") + '[';
    for (int i = static_cast<int>(menu.first); i <= static_cast<int>(menu.last); ++i) {
      const auto item = static_cast<Item>(i);
      if (out.back() != '[') out += ',';
      out += '{' + key("name") + jsonString(objectName(item)) + ',' + key("caption") +
             jsonString(table::caption(item)) + '}';
    }
    out += "]}";
  }
  out += ']';
  out += ',' + key("controls") + '[';
  for (const table::ControlRow& row : table::kControls) {
    if (out.back() != '[') out += ',';
    out += '{' + key("kind") + jsonString(kindName(row.kind)) + ',' + key("name") +
           jsonString(row.name) + ',' + key("parent") + jsonString(row.parent) + ',' + key("left") +
           std::to_string(row.left) + ',' + key("top") + std::to_string(row.top) + ',' +
           key("width") + std::to_string(row.width) + ',' + key("height") +
           std::to_string(row.height) + ',' + key("caption") + jsonString(row.caption) + '}';
  }
  out += ']';
  out += ',' + key("fields") + '[';
  for (Field f : kAllFields) {
    if (out.back() != '[') out += ',';
    out += jsonString(objectName(f));
  }
  out += ']';
  out += ',' + key("fieldCaptions") + '{';
  for (const table::FieldCaption& c : table::kFieldCaptions) {
    if (out.back() != '{') out += ',';
    out += key(objectName(c.field)) + jsonString(c.caption);
  }
  out += "}}";
  return out;
}

}  // namespace

extern "C" {

// The window's layout: the control table, the menus, the title, fonts and colours.
const char* ampelora_window_layout() {
  static const std::string layout = layoutJson();
  return layout.c_str();
}

}  // extern "C"
