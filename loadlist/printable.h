// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside (a cell, an argument, a file name) as it may be quoted in a message
// or written to a terminal.
#pragma once

#include <string>
#include <string_view>

namespace ampelora::loadlist {

// A text as it may be quoted on a terminal: control characters (and
// DEL) as \xHH, the rest unchanged; a text longer than `max` bytes is cut (at a
// character's start) and ends with "…".
std::string printable(std::string_view text, std::size_t max = 80);

}  // namespace ampelora::loadlist
