// SPDX-License-Identifier: GPL-3.0-or-later
#include "handlers.h"

#include "configuration.h"
#include "input_forms.h"
#include "modes.h"

namespace ampelora {

void radioClicked(Window& w, Radio r) {
  if (isFactorForm(r))
    setPowerFactorMode(w, r);
  else
    setVoltageMode(w, r);
}

// The two regime items must be handled first, because any other item's value is taken as a row
// number: Item::Sk gives row 5.
void menuItemClicked(Window& w, Item i) {
  if (i == Item::SinglePhase) return chooseSinglePhase(w);
  if (i == Item::ThreePhase) return chooseThreePhase(w);
  configure(w, static_cast<int>(i));
}

}  // namespace ampelora
