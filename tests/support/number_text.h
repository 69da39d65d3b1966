// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for tests of number text.
#pragma once

#include <string>
#include <string_view>

namespace ampelora::testing {

// The same text with the other decimal separator: ',' and '.' swapped.
inline std::string swapSeparators(std::string_view text) {
  std::string swapped(text);
  for (char& c : swapped) {
    if (c == ',')
      c = '.';
    else if (c == '.')
      c = ',';
  }
  return swapped;
}

}  // namespace ampelora::testing
