// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside (a cell, an argument, a file name) as it may be quoted in a message
// or written to a terminal.
#pragma once

#include <string>
#include <string_view>

namespace ampelora::loadlist {

// A text as it may be quoted on a terminal: control characters, DEL and the C1
// controls as \xHH (U+009B as \x9B), and so the bytes 0x80 to 0x9F that are no part of a
// valid UTF-8 character; the rest unchanged. A text longer than `max` bytes is cut (at
// a character's start) and ends with "…".
std::string printable(std::string_view text, std::size_t max = 80);

}  // namespace ampelora::loadlist
