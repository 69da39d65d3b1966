// SPDX-License-Identifier: GPL-3.0-or-later
// One valid calculation for every row of the "Calculer" dispatch: the configuration
// item and the texts typed into its input fields. Three-phase, the voltage typed as V,
// the power factor typed as the angle: the window's initial modes. Every typed text is
// written the way the program writes it, so a solver that writes an input back leaves
// it unchanged and the same calculation can run again and again.
#pragma once

#include <array>
#include <utility>

#include "window/window.h"

namespace ampelora::testing {

struct Row {
  Item item;
  std::array<std::pair<Field, const char*>, 3> typed;  // a null text ends the list
};

namespace calculation_rows {
using enum Field;
using enum Item;

// clang-format off
inline constexpr Row kRows[kConfigurationCount] = {
  {PQ,  {{{P, "3000"}, {Q, "4000"}, {}}}},
  {PS,  {{{P, "600"},  {S, "1000"}, {}}}},
  {Pk,  {{{P, "1000"}, {PHI, "30"}, {}}}},
  {QS,  {{{Q, "800"},  {S, "1000"}, {}}}},
  {Qk,  {{{Q, "100"},  {PHI, "30"}, {}}}},
  {Sk,  {{{S, "1000"}, {PHI, "30"}, {}}}},
  {PQI, {{{P, "3000"}, {Q, "4000"}, {I, "10"}}}},
  {PSI, {{{P, "600"},  {S, "1000"}, {I, "2"}}}},
  {PkI, {{{P, "1000"}, {PHI, "30"}, {I, "2"}}}},
  {QSI, {{{Q, "800"},  {S, "1000"}, {I, "2"}}}},
  {QkI, {{{Q, "100"},  {PHI, "30"}, {I, "1"}}}},
  {SkI, {{{S, "1000"}, {PHI, "30"}, {I, "2"}}}},
  {PQV, {{{P, "3000"}, {Q, "4000"}, {V, "230"}}}},
  {PSV, {{{P, "600"},  {S, "1000"}, {V, "230"}}}},
  {PkV, {{{P, "1000"}, {PHI, "30"}, {V, "230"}}}},
  {QSV, {{{Q, "800"},  {S, "1000"}, {V, "230"}}}},
  {QkV, {{{Q, "100"},  {PHI, "30"}, {V, "230"}}}},
  {SkV, {{{S, "1000"}, {PHI, "30"}, {V, "230"}}}},
  {IVP, {{{P, "1000"}, {I, "2"},    {V, "230"}}}},
  {IVQ, {{{Q, "276"},  {I, "2"},    {V, "230"}}}},
  {IVk, {{{PHI, "30"}, {I, "2"},    {V, "230"}}}},
};
// clang-format on
}  // namespace calculation_rows
using calculation_rows::kRows;

}  // namespace ampelora::testing
