// SPDX-License-Identifier: GPL-3.0-or-later
// The window as data, for every front end: each control of the client area (kind, parent,
// place, size, caption and initial state) in tab order, the menus and their items with
// their captions and initial check marks, the window's fonts and the captions that name
// the fields for assistive technologies. The Qt window is built from these tables, and
// the headless window starts in the state they give. No toolkit.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "window.h"

namespace ampelora::controls {

// The window and its client area, below the menu bar.
inline constexpr char kWindowName[] = "Form1";
inline constexpr char kClientName[] = "GroupBox1";
inline constexpr int kClientWidth = 649;
inline constexpr int kClientHeight = 329;
// The window title is this, then the version.
inline constexpr char kTitlePrefix[] = "Ampelora    ";

// Fonts, in pixels: the window's (menus excepted), the fields' and the button's (bold),
// and the web address's (bold).
inline constexpr int kWindowFontPixels = 11;
inline constexpr int kFieldFontPixels = 16;
inline constexpr int kAddressFontPixels = 13;

// Initial state, where it differs from enabled, writable, unchecked, output colours.
enum : unsigned { kDisabled = 1, kReadOnly = 2, kChecked = 4, kInput = 8 };

enum class Kind : std::uint8_t { GroupBox, Label, Edit, RadioButton, Button };

struct ControlRow {
  Kind kind;
  const char* name;
  const char* parent;
  int left, top, width, height;
  const char* caption;  // UTF-8; the text of an edit field
  unsigned state;
};

// The web address shown at the bottom left; it is not a link.
inline constexpr char kWebAddressName[] = "Label1";

// Every control of the client area, each after its parent and its earlier siblings in
// tab order, so the table order is the tab order of the window.
// clang-format off
inline constexpr ControlRow kControls[] = {
  {Kind::Label,       "Label1",         "GroupBox1",    16, 304, 299,  16, "https://ampelora.example.org", 0},
  {Kind::GroupBox,    "GroupBoxI",      "GroupBox1",   328, 200, 313,  57, "Courant efficace de ligne", kDisabled},
  {Kind::Label,       "LabelI",         "GroupBoxI",    40,  24,  19,  13, "I (A)", 0},
  {Kind::Edit,        "EditI",          "GroupBoxI",   160,  16, 145,  28, "", 0},
  {Kind::GroupBox,    "GroupBoxV",      "GroupBox1",     8, 200, 313,  97, "Tension efficace", kDisabled},
  {Kind::RadioButton, "RadioButtonV",   "GroupBoxV",    40,  24,  73,  17, "V (volts)", kChecked},
  {Kind::RadioButton, "RadioButtonU",   "GroupBoxV",    40,  64,  73,  17, "U (volts)", 0},
  {Kind::Edit,        "EditV",          "GroupBoxV",   128,  16, 145,  28, "", 0},
  {Kind::Edit,        "EditU",          "GroupBoxV",   128,  56, 145,  28, "", kReadOnly},
  {Kind::GroupBox,    "GroupBoxP",      "GroupBox1",     8,   8, 313,  57, "Puissance active consommée", 0},
  {Kind::Label,       "LabelP",         "GroupBoxP",    40,  24,  27,  13, "P (W)", 0},
  {Kind::Edit,        "EditP",          "GroupBoxP",   128,  16, 145,  28, "", kInput},
  {Kind::GroupBox,    "GroupBoxQ",      "GroupBox1",     8,  72, 313,  57, "Puissance réactive consommée", 0},
  {Kind::Label,       "LabelQ",         "GroupBoxQ",    40,  24,  32,  13, "Q (var)", 0},
  {Kind::Edit,        "EditQ",          "GroupBoxQ",   128,  16, 145,  28, "", kInput},
  {Kind::GroupBox,    "GroupBoxS",      "GroupBox1",     8, 136, 313,  57, "Puissance apparente", kDisabled},
  {Kind::Label,       "LabelS",         "GroupBoxS",    40,  24,  30,  13, "S (VA)", 0},
  {Kind::Edit,        "EditS",          "GroupBoxS",   128,  16, 145,  28, "", 0},
  {Kind::GroupBox,    "GroupBoxPHI",    "GroupBox1",   328,   8, 313, 185, "Facteur de puissance (k)", kDisabled},
  {Kind::RadioButton, "RadioButtonPHI", "GroupBoxPHI",  16,  32, 113,  17, "Déphasage (°)", kChecked},
  {Kind::RadioButton, "RadioButtonCOS", "GroupBoxPHI",  16,  72, 129,  17, "Facteur de puissance", 0},
  {Kind::RadioButton, "RadioButtonSIN", "GroupBoxPHI",  16, 112, 137,  17, "Sinus du déphasage", 0},
  {Kind::RadioButton, "RadioButtonTAN", "GroupBoxPHI",  16, 152, 137,  17, "Tangente du déphasage", 0},
  {Kind::Edit,        "EditPHI",        "GroupBoxPHI", 160,  24, 145,  28, "", 0},
  {Kind::Edit,        "EditK",          "GroupBoxPHI", 160,  64, 145,  28, "", kReadOnly},
  {Kind::Edit,        "EditSIN",        "GroupBoxPHI", 160, 104, 145,  28, "", kReadOnly},
  {Kind::Edit,        "EditTAN",        "GroupBoxPHI", 160, 144, 145,  28, "", kReadOnly},
  {Kind::Button,      "ButtonOK",       "GroupBox1",   328, 264, 313,  57, "Calculer", 0},
};
// clang-format on

// For assistive technologies each edit field is named by the caption that tells what it
// holds: its label, or the radio button that makes it the typed form.
struct FieldCaption {
  Field field;
  const char* caption;  // the control whose caption names the field
};
// clang-format off
inline constexpr FieldCaption kFieldCaptions[] = {
  {Field::I,   "LabelI"},         {Field::V,   "RadioButtonV"},   {Field::U,   "RadioButtonU"},
  {Field::P,   "LabelP"},         {Field::Q,   "LabelQ"},         {Field::S,   "LabelS"},
  {Field::PHI, "RadioButtonPHI"}, {Field::K,   "RadioButtonCOS"}, {Field::SIN, "RadioButtonSIN"},
  {Field::TAN, "RadioButtonTAN"},
};
// clang-format on

// The menu bar and its two menus, in order; each menu holds the items from `first` to
// `last` in item order.
inline constexpr char kMenuBarName[] = "MainMenu1";
struct MenuRow {
  const char* name;
  const char* caption;
  Item first, last;
};
inline constexpr MenuRow kMenus[] = {
    {"sdfgf1", "Configuration", Item::PQ, Item::IVk},
    {"Rgime1", "Régime", Item::SinglePhase, Item::ThreePhase},
};

// The menu items' captions, spacing included, in item order.
// clang-format off
inline constexpr std::array<const char*, kItemCount> kItemCaptions{
  "(P , Q)  ->  (S , k)",     "(P , S)  ->  (Q , k)",     "(P, k)  ->  (Q , S)",
  "(Q , S)  ->  (P , k)",     "(Q , k)  ->  (P , S)",     "(S , k)  ->  (P , Q)",
  "(P, Q , I)  -> (S, k, V)", "(P, S, I) -> (Q, k, V)",   "(P, k, I) -> (Q, S, V)",
  "(Q, S, I) -> (P, k, V)",   "(Q, k, I) -> (P, S, V)",   "(S, k ,I) -> (P, Q, V)",
  "(P, Q, V) -> (S, k, I)",   "(P, S, V) -> (Q, k, I)",   "(P, k, V) -> (Q, S, I)",
  "(Q, S, V) -> (P, k , I)",  "(Q, k, V) -> (P, S , I)",  "(S, k, V) -> (P, Q, I)",
  "(I, V, P) -> (Q, S, k)",   "(I, V, Q) -> (P, S, k)",   "(I, V, k) -> (P, Q, S)",
  "Monophasé",                "Triphasé",
};
// clang-format on

// The items checked when the window opens: (P , Q) and three-phase.
inline constexpr Item kCheckedItems[] = {Item::PQ, Item::ThreePhase};

inline constexpr const char* caption(Item i) { return kItemCaptions[static_cast<std::size_t>(i)]; }

// The position of a control's row in the table, by object name; -1 for a name not in it.
constexpr int rowIndex(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kControls); ++i)
    if (name == kControls[i].name) return static_cast<int>(i);
  return -1;
}

// The row of a field, group box or radio button.
template <class Control>
constexpr const ControlRow& rowFor(Control c) {
  return kControls[static_cast<std::size_t>(rowIndex(objectName(c)))];
}

namespace detail {
template <std::size_t N>
constexpr bool allInTable(const std::array<const char*, N>& names, Kind kind) {
  for (const char* name : names)
    if (rowIndex(name) < 0 || kControls[static_cast<std::size_t>(rowIndex(name))].kind != kind)
      return false;
  return true;
}
}  // namespace detail

// Every control the logic drives has its row, of its kind.
static_assert(detail::allInTable(kFieldNames, Kind::Edit));
static_assert(detail::allInTable(kGroupNames, Kind::GroupBox));
static_assert(detail::allInTable(kRadioNames, Kind::RadioButton));
// The menus hold every item once, in item order.
static_assert(kMenus[0].first == Item::PQ &&
              static_cast<int>(kMenus[0].last) + 1 == kConfigurationCount &&
              static_cast<int>(kMenus[1].first) == kConfigurationCount &&
              static_cast<int>(kMenus[1].last) + 1 == kItemCount);

}  // namespace ampelora::controls
