// SPDX-License-Identifier: GPL-3.0-or-later
// JSON text for the programs that report the window as data (ampelora-calc's JSON, the
// browser page's bridge).
#pragma once

#include <string>
#include <string_view>

namespace ampelora {

// A JSON string of a UTF-8 text: quotes and backslashes escaped, control characters as
// \u escapes.
std::string jsonString(std::string_view text);

}  // namespace ampelora
