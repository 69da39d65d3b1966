// SPDX-License-Identifier: GPL-3.0-or-later
// The names of a load list's output columns after the carried ones: the quantities, in
// engineering units with their unit, and the bank's.
#pragma once

#include <array>
#include <vector>

#include "headless/correction.h"
#include "quantities.h"

namespace ampelora::loadlist {

// The output columns after the quantities, with a correction.
std::vector<const char*> bankColumns(const Purchase& purchase, bool engineering = false);

// The output's names of the quantities, with their unit in engineering units.
inline constexpr std::array<const char*, kFieldCount> kEngineeringNames = {
    "P (kW)", "Q (kvar)", "S (kVA)", "phi", "k", "sin", "tan", "I", "V", "U"};

}  // namespace ampelora::loadlist
