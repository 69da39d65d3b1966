// SPDX-License-Identifier: GPL-3.0-or-later
// The quantities by the names the command line and CSV headers use, and which set of
// names makes which configuration.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "headless/headless_window.h"
#include "window/window.h"

namespace ampelora::loadlist {

// The names in field order: P Q S phi k sin tan I V U.
inline constexpr std::array<const char*, kFieldCount> kNames = {"P",   "Q",   "S", "phi", "k",
                                                                "sin", "tan", "I", "V",   "U"};
// Each quantity's unit in the window's fields ("°" for the angle), empty for the three
// forms of the power factor that are plain numbers.
inline constexpr std::array<const char*, kFieldCount> kUnits = {"W", "var", "VA", "°", "",
                                                                "",  "",    "A",  "V", "V"};

inline const char* nameOf(Field f) { return kNames[static_cast<std::size_t>(f)]; }
inline const char* unitOf(Field f) { return kUnits[static_cast<std::size_t>(f)]; }
std::optional<Field> fieldNamed(std::string_view name);

// A set of named quantities, one bit per field.
using NameSet = std::uint16_t;
inline constexpr NameSet bit(Field f) { return static_cast<NameSet>(1u << static_cast<int>(f)); }

// What the window is set to for a set of names: the configuration, the power-factor
// form and the voltage form typed.
struct Selection {
  int configuration = 0;
  Radio factorForm = Radio::PHI;
  Radio voltageForm = Radio::V;

  // The window's request for these choices, the regime and the typed inputs.
  HeadlessWindow::Request request(bool singlePhase,
                                  std::span<const HeadlessWindow::Input> inputs) const {
    HeadlessWindow::Request r;
    r.singlePhase = singlePhase;
    r.configuration = configuration;
    r.factorForm = factorForm;
    r.voltageForm = voltageForm;
    r.inputs = inputs;
    return r;
  }
};

// The selection for a set of names, if it is one of the 21 configurations: the power
// factor in any one of its four forms, the voltage as V or U.
std::optional<Selection> select(NameSet names);

// The names, space-separated: "P Q S phi k sin tan I V U".
std::string allNames();
// Which names stand for k and V in acceptedSets(): "k : phi, k, sin ou tan ; V : V ou U".
std::string formNames();

// The accepted sets, one a line, in menu order, for a usage message:
// "  P Q", ..., "  I V k" with k for any form and V for V or U.
std::string acceptedSets();
// The same on one line, comma-separated, for a row's message.
std::string acceptedSetsInline();

}  // namespace ampelora::loadlist
