// SPDX-License-Identifier: GPL-3.0-or-later
// The 21 configurations: which quantities are typed, and the procedure that
// rearranges the window for one of them when its "Configuration" menu item is chosen.
#pragma once

#include <array>

#include "window/window.h"

namespace ampelora {

struct Configuration {
  Item item;              // the menu item; its value is the position in the menu
  bool p, q, s, k, i, v;  // the known quantities
};

// In menu order.
// clang-format off
inline constexpr std::array<Configuration, kConfigurationCount> kConfigurations{{
  //          P      Q      S      k      I      V
  {Item::PQ,  true,  true,  false, false, false, false},
  {Item::PS,  true,  false, true,  false, false, false},
  {Item::Pk,  true,  false, false, true,  false, false},
  {Item::QS,  false, true,  true,  false, false, false},
  {Item::Qk,  false, true,  false, true,  false, false},
  {Item::Sk,  false, false, true,  true,  false, false},
  {Item::PQI, true,  true,  false, false, true,  false},
  {Item::PSI, true,  false, true,  false, true,  false},
  {Item::PkI, true,  false, false, true,  true,  false},
  {Item::QSI, false, true,  true,  false, true,  false},
  {Item::QkI, false, true,  false, true,  true,  false},
  {Item::SkI, false, false, true,  true,  true,  false},
  {Item::PQV, true,  true,  false, false, false, true},
  {Item::PSV, true,  false, true,  false, false, true},
  {Item::PkV, true,  false, false, true,  false, true},
  {Item::QSV, false, true,  true,  false, false, true},
  {Item::QkV, false, true,  false, true,  false, true},
  {Item::SkV, false, false, true,  true,  false, true},
  {Item::IVP, true,  false, false, false, true,  true},
  {Item::IVQ, false, true,  false, false, true,  true},
  {Item::IVk, false, false, false, true,  true,  true},
}};
// clang-format on

// Each row stands at its item's position in the menu.
static_assert([] {
  for (int p = 0; p < kConfigurationCount; ++p)
    if (static_cast<int>(kConfigurations[p].item) != p) return false;
  return true;
}());

// The order in which choosing a configuration empties the ten quantity fields.
inline constexpr std::array<Field, kFieldCount> kEmptyingOrder{
    Field::P,   Field::Q,   Field::S, Field::K, Field::SIN,
    Field::TAN, Field::PHI, Field::I, Field::V, Field::U};

// Turns the window into the configuration at the given position.
void configure(Window& w, int position);

}  // namespace ampelora
