// SPDX-License-Identifier: GPL-3.0-or-later
// The values of the options that shape a calculation (the target power factor, the
// frequency, the step, the capacitors' rated voltage, ks, the units), read from their
// texts with the command line's usage messages. ampelora-calc reads its arguments with
// them, and the page's bridges the texts typed into the page, so that both refuse the
// same texts with the same words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "headless/correction.h"

namespace ampelora::loadlist {

// An option's value, or the usage message that refuses its text.
struct OptionValue {
  std::optional<double> value;
  std::string error;  // empty when the text was read
};

// --target-k K: a power factor 0 < K <= 1.
OptionValue targetFactor(std::string_view text);
// --ks K: a simultaneity factor 0 < K <= 1.
OptionValue simultaneityFactor(std::string_view text);
// --f F or --frequency F (`option` names the one given): Hz, finite and > 0.
OptionValue frequency(std::string_view option, std::string_view text);
// --step Q: a positive reactive power with its prefix and unit ("5kvar").
OptionValue step(std::string_view text);
// --rated-voltage U: a positive voltage with its prefix and unit ("440V", "0,44kV").
OptionValue ratedVoltage(std::string_view text);

// --units eng|si: whether engineering units are asked, or the usage message.
struct UnitsValue {
  bool engineering = false;
  std::string error;
};
UnitsValue units(std::string_view text);

// The text without the blanks a person leaves around it in a text field (the white
// space and line ends of JavaScript's trim(), in UTF-8).
std::string_view trimmedOption(std::string_view text);

// An argument or an option's value as a usage message quotes it: whole, with its
// control characters escaped, so that it cannot drive the terminal the message goes to.
std::string shownArgument(std::string_view text);

}  // namespace ampelora::loadlist
