// SPDX-License-Identifier: GPL-3.0-or-later
#include "control_table.h"

namespace controls {
namespace {

// The web address shown at the bottom left; it is not a link.
constexpr char kWebAddress[] = "https://ampelora.example.org";

// clang-format off
constexpr ControlSpec kControls[] = {
  {"Label1",         "GroupBox1",    16, 304, 299,  16, kWebAddress, 0},
  {"GroupBoxI",      "GroupBox1",   328, 200, 313,  57, "Courant efficace de ligne", kDisabled},
  {"LabelI",         "GroupBoxI",    40,  24,  19,  13, "I (A)", 0},
  {"EditI",          "GroupBoxI",   160,  16, 145,  28, "", 0},
  {"GroupBoxV",      "GroupBox1",     8, 200, 313,  97, "Tension efficace", kDisabled},
  {"RadioButtonV",   "GroupBoxV",    40,  24,  73,  17, "V (volts)", kChecked},
  {"RadioButtonU",   "GroupBoxV",    40,  64,  73,  17, "U (volts)", 0},
  {"EditV",          "GroupBoxV",   128,  16, 145,  28, "", 0},
  {"EditU",          "GroupBoxV",   128,  56, 145,  28, "", kReadOnly},
  {"GroupBoxP",      "GroupBox1",     8,   8, 313,  57, "Puissance active consommée", 0},
  {"LabelP",         "GroupBoxP",    40,  24,  27,  13, "P (W)", 0},
  {"EditP",          "GroupBoxP",   128,  16, 145,  28, "", kInput},
  {"GroupBoxQ",      "GroupBox1",     8,  72, 313,  57, "Puissance réactive consommée", 0},
  {"LabelQ",         "GroupBoxQ",    40,  24,  32,  13, "Q (var)", 0},
  {"EditQ",          "GroupBoxQ",   128,  16, 145,  28, "", kInput},
  {"GroupBoxS",      "GroupBox1",     8, 136, 313,  57, "Puissance apparente", kDisabled},
  {"LabelS",         "GroupBoxS",    40,  24,  30,  13, "S (VA)", 0},
  {"EditS",          "GroupBoxS",   128,  16, 145,  28, "", 0},
  {"GroupBoxPHI",    "GroupBox1",   328,   8, 313, 185, "Facteur de puissance (k)", kDisabled},
  {"RadioButtonPHI", "GroupBoxPHI",  16,  32, 113,  17, "Déphasage (°)", kChecked},
  {"RadioButtonCOS", "GroupBoxPHI",  16,  72, 129,  17, "Facteur de puissance", 0},
  {"RadioButtonSIN", "GroupBoxPHI",  16, 112, 137,  17, "Sinus du déphasage", 0},
  {"RadioButtonTAN", "GroupBoxPHI",  16, 152, 137,  17, "Tangente du déphasage", 0},
  {"EditPHI",        "GroupBoxPHI", 160,  24, 145,  28, "", 0},
  {"EditK",          "GroupBoxPHI", 160,  64, 145,  28, "", kReadOnly},
  {"EditSIN",        "GroupBoxPHI", 160, 104, 145,  28, "", kReadOnly},
  {"EditTAN",        "GroupBoxPHI", 160, 144, 145,  28, "", kReadOnly},
  {"ButtonOK",       "GroupBox1",   328, 264, 313,  57, "Calculer", 0},
};

// Both columns hold control names from kControls, not displayed text, and a plain string is not
// checked by the compiler, so renaming a control means changing its row here too. Each Edit row
// above has an empty caption and needs one pair. The names alone do not give the pairing: EditK
// goes with RadioButtonCOS, whose caption is "Facteur de puissance".
constexpr FieldCaption kFieldCaptions[] = {
  {"EditI",   "LabelI"},         {"EditV",   "RadioButtonV"},   {"EditU",   "RadioButtonU"},
  {"EditP",   "LabelP"},         {"EditQ",   "LabelQ"},         {"EditS",   "LabelS"},
  {"EditPHI", "RadioButtonPHI"}, {"EditK",   "RadioButtonCOS"}, {"EditSIN", "RadioButtonSIN"},
  {"EditTAN", "RadioButtonTAN"},
};
// clang-format on

}  // namespace

// The span views a static array, so it stays valid for the whole run and its length follows the
// rows. GroupBox1 is named as a parent but has no row: the caller has to supply it first. Places
// are relative to the parent: EditI at (160, 16) in GroupBoxI at (328, 200) lands at (488, 216) in
// GroupBox1.
std::span<const ControlSpec> table() { return kControls; }

// The pairs can be resolved only once the controls of table() exist, and a caption may turn out to
// be a label (EditP) or a radio button (EditV), so a caller has to handle both kinds.
std::span<const FieldCaption> fieldCaptions() { return kFieldCaptions; }

}  // namespace controls
