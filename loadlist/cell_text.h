// SPDX-License-Identifier: GPL-3.0-or-later
// The cells of a load list as the reader hands them out: trimmed of blanks, folded for
// comparing names, quoted in messages.
#pragma once

#include <string>
#include <string_view>

namespace ampelora::loadlist {

// Blanks around a cell: spaces, tabs and no-break spaces.
std::string_view trimmed(std::string_view s);

// Lower case for ASCII, the Latin-1 capitals (É) and Φ; blanks dropped.
std::string folded(std::string_view s);

// A name as it may be quoted in a message: control characters escaped, not too long.
std::string quoted(std::string_view name);

}  // namespace ampelora::loadlist
