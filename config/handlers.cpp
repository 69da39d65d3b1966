#include "handlers.h"

#include "configuration.h"
#include "modes.h"

namespace ampelora {

void radioClicked(Window& w, Radio r) {
  switch (r) {
    case Radio::PHI: return RadioButtonPHIClick(w);
    case Radio::COS: return RadioButtonCOSClick(w);
    case Radio::SIN: return RadioButtonSINClick(w);
    case Radio::TAN: return RadioButtonTANClick(w);
    case Radio::V: return RadioButtonVClick(w);
    case Radio::U: return RadioButtonUClick(w);
  }
}

void menuItemClicked(Window& w, Item i) {
  if (i == Item::monophas1) return monophas1Click(w);
  if (i == Item::triphas1) return triphas1Click(w);
  configure(w, static_cast<int>(i));
}

}  // namespace ampelora
