// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON of a colour, as the page's window state and its layout (written when the page
// is built) give it.
#pragma once

#include <string>

#include "engine/colours.h"

namespace ampelora::json {

// "#RRGGBB", quoted. Written by hand: the window's first state then needs no printf,
// whose code the page would otherwise compile before showing it.
inline std::string colour(Rgb c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "\"#";
  for (const unsigned channel : {unsigned{c.r}, unsigned{c.g}, unsigned{c.b}}) {
    text += kDigits[(channel >> 4) & 0xF];
    text += kDigits[channel & 0xF];
  }
  return text + '"';
}

}  // namespace ampelora::json
