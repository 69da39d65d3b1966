// SPDX-License-Identifier: GPL-3.0-or-later
// A value as the user writes it on the command line or in a CSV cell: a number with
// either decimal separator, optionally followed by an SI prefix and the quantity's
// unit ("0,4kV", "15kW", "36.87°"), turned into the text typed into the field.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "window/window.h"

namespace ampelora::loadlist {

struct FieldText {
  bool ok = true;
  // When !ok: the unit found, which belongs to another quantity; or, when that is
  // empty, a unit no quantity has, and the nearest unit `f` has ("kW"), if any.
  std::string_view foreignUnit;
  std::string unknownUnit, hint;
};

// Why a value's unit is refused, for a message: "l'unité VA ne convient pas à P" or
// "unité « KW » inconnue pour P (kW ?)".
std::string unitProblem(Field f, const FieldText& t);

// The power of ten of a unit written alone, as in a header ("kW" for P is 3, "V" for U
// is 0, "" is 0); a refused unit leaves `problem` !ok.
int unitPower(Field f, std::string_view unit, FieldText& problem);

// Writes into `out` the text to type into field `f` of a window whose decimal separator
// is `separator`:
//  - a number with a prefix (G M k m u µ) and/or the quantity's unit loses them; a
//    prefix moves the decimal point in the text, so "0,4k" becomes "400" exactly;
//  - the separator of the number, '.' or ',', becomes the window's;
//  - anything else is typed as it is, for the window's reading rule to judge.
// A unit that belongs to another quantity ("15kVA" for P, any unit for k, sin, tan), a
// prefix on k, sin or tan ("0,8m"), or a unit that no quantity has ("15KW"), is refused:
// ok is false and `out` is left empty.
// Blanks, no-break spaces and narrow no-break spaces between digits are digit groups
// and go ("15 000" is 15000). A plain number, without prefix or unit, is taken in
// 10^defaultPower of the unit (the unit of its column's header).
FieldText toFieldText(Field f, std::string_view value, char separator, std::string& out,
                      int defaultPower = 0);

// A plain number with either decimal separator and digit groups ("0,9", "15 000"), as an
// option's value or a factor's cell is written.
std::optional<double> plainNumber(std::string_view text);

}  // namespace ampelora::loadlist
