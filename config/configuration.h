// SPDX-License-Identifier: GPL-3.0-or-later
// The 21 configurations: which quantities are typed, and the procedure that
// rearranges the window for one of them when its "Configuration" menu item is chosen.
#pragma once

#include <array>

#include "engine/window.h"

namespace ampelora {

struct Configuration {
  Item item;              // the menu item; its value is the position in the menu
  const char* caption;    // the item's caption, spacing included
  bool p, q, s, k, i, v;  // the known quantities
};

extern const std::array<Configuration, kConfigurationCount> kConfigurations;

// The order in which choosing a configuration empties the ten quantity fields.
inline constexpr std::array<Field, kFieldCount> kEmptyingOrder{
    Field::P,   Field::Q,   Field::S, Field::K, Field::SIN,
    Field::TAN, Field::PHI, Field::I, Field::V, Field::U};

// Turns the window into the configuration at the given position.
void configure(Window& w, int position);

}  // namespace ampelora
