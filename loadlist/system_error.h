// SPDX-License-Identifier: GPL-3.0-or-later
// The French reason of an errno, for the messages about files and writes.
#pragma once

#include <string>

namespace ampelora::loadlist {

// The French reason of an errno, whatever locales the machine has.
std::string systemError(int error);

}  // namespace ampelora::loadlist
