// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one scenario file against a freshly created main window.
#pragma once

#include <ostream>
#include <string>

namespace ampelora::scenarios {

// Performs the file's lines in order and writes one "FILE:LINE: ..." line to out for
// every line that does not hold. Returns true when the file passes.
bool runScenarioFile(const std::string& path, std::ostream& out);

}  // namespace ampelora::scenarios
