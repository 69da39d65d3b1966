// The 21 configurations: which quantities are typed, and the handler of each
// "Configuration" menu item, which rearranges the window for its row.
#pragma once

#include <array>

#include "engine/window.h"

namespace ampelora {

struct Configuration {
  Item item;            // the menu item; its value is the position in the menu
  const char* caption;  // the item's caption, spacing included
  const char* name;     // the item's name
  bool p, q, s, k, i, v;  // the known quantities
};

extern const std::array<Configuration, kConfigurationCount> kConfigurations;

// Turns the window into the configuration at the given position.
void configure(Window& w, int position);

void PQ1Click(Window& w);
void PS1Click(Window& w);
void Pk1Click(Window& w);
void QS1Click(Window& w);
void Qk1Click(Window& w);
void Sk1Click(Window& w);
void PQI1Click(Window& w);
void PSI1Click(Window& w);
void PkI1Click(Window& w);
void QSI1Click(Window& w);
void QkI1Click(Window& w);
void SkI1Click(Window& w);
void PQV1Click(Window& w);
void PSV1Click(Window& w);
void PkV1Click(Window& w);
void QSV1Click(Window& w);
void QkI2Click(Window& w);
void SkV1Click(Window& w);
void IVP1Click(Window& w);
void IVQ1Click(Window& w);
void IVk1Click(Window& w);

}  // namespace ampelora
