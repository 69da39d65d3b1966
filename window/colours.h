// SPDX-License-Identifier: GPL-3.0-or-later
// The window's colours, for every front end: the two colour pairs of the quantity fields
// (input: blue on yellow; output: red on white), the window's own colour under a light
// scheme and the colour of the web address.
#pragma once

#include <cstdint>
#include <string>

namespace ampelora {

// An RGB colour.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// The two colour pairs of the quantity fields: input (blue on yellow) for the fields the
// user fills, output (red on white) for all others.
struct FieldColours {
  Rgb background, foreground;
};
inline constexpr FieldColours kInputColours{kYellow, kBlue};
inline constexpr FieldColours kOutputColours{kWhite, kRed};

// A light blue-grey, the usual inactive caption text colour.
inline constexpr Rgb kFormColour{0xD8, 0xE4, 0xF8};
inline constexpr Rgb kAddressColour{128, 0, 128};

// "#RRGGBB", as the page's style sheet and its window state give a colour. Written by
// hand: the page's first state then needs no printf, whose code the page would otherwise
// compile before showing it.
inline std::string hexColour(Rgb c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (const unsigned channel : {unsigned{c.r}, unsigned{c.g}, unsigned{c.b}}) {
    text += kDigits[(channel >> 4) & 0xF];
    text += kDigits[channel & 0xF];
  }
  return text;
}

}  // namespace ampelora
