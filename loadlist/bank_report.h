// SPDX-License-Identifier: GPL-3.0-or-later
// The capacitor bank of one calculation as ampelora-calc's text report writes it: the
// bank sized from the calculated powers and voltages, and its lines from
// "Compensation vers k = …" on. The command line and the page's window write it alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "headless/correction.h"

namespace ampelora::loadlist {

// Appends a line "NAME = VALUE UNIT", the names in a column `width` characters wide.
void reportLine(std::string& out, std::string_view name, std::size_t width, std::string_view value,
                std::string_view unit);

// The bank's lines of the report, each ending with a line feed; powers in kvar and kVA
// with `engineering`, else in var and VA; numbers with `separator`.
std::string bankReport(const Bank& bank, const CorrectionTarget& target, const Purchase& purchase,
                       char separator, bool engineering = false);

// The apparent power once corrected as the report's "S après" line gives it, with its
// unit ("104273.36 VA"); empty when the bank has none.
std::string apparentPowerAfter(const Bank& bank, char separator, bool engineering = false);

}  // namespace ampelora::loadlist
