// SPDX-License-Identifier: GPL-3.0-or-later
// A value as the user writes it on the command line or in a CSV cell: a number with
// either decimal separator, optionally followed by an SI prefix and the quantity's
// unit ("0,4kV", "15kW", "36.87°"), turned into the text typed into the field.
#pragma once

#include <string>
#include <string_view>

#include "engine/window.h"

namespace ampelora::cli {

struct FieldText {
  bool ok = true;
  // When !ok: the unit found, which belongs to another quantity.
  std::string_view foreignUnit;
};

// Writes into `out` the text to type into field `f` of a window whose decimal separator
// is `separator`:
//  - a number with a prefix (G M k m u µ) and/or the quantity's unit loses them; a
//    prefix moves the decimal point in the text, so "0,4k" becomes "400" exactly;
//  - the separator of the number, '.' or ',', becomes the window's;
//  - anything else is typed as it is, for the window's reading rule to judge.
// A unit that belongs to another quantity ("15kVA" for P, any unit for k, sin, tan) is
// refused: ok is false and `out` is left empty.
FieldText toFieldText(Field f, std::string_view value, char separator, std::string& out);

}  // namespace ampelora::cli
