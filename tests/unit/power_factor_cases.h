// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the solvers that take a power and the power factor the way the window does:
// the configuration chosen in the menu, the power-factor form chosen with its radio
// button, two texts typed, then "Calculer"; and checks every write and every box.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "calculator/dispatch.h"
#include "config/handlers.h"
#include "support/recording_window.h"

namespace ampelora {

inline void PrintTo(Field f, std::ostream* os) {
  static const char* const kNames[] = {"P", "Q", "S", "PHI", "K", "SIN", "TAN", "I", "V", "U"};
  *os << "Edit" << kNames[static_cast<int>(f)];
}

namespace testing {

inline void PrintTo(const Box& b, std::ostream* os) {
  *os << (b.kind == Box::Message ? "message \"" : "error \"") << b.text << '"';
}

using Writes = std::vector<std::pair<Field, std::string>>;

// The field that a power-factor radio button makes the writable one.
inline Field factorField(Radio mode) {
  switch (mode) {
    case Radio::COS:
      return Field::K;
    case Radio::SIN:
      return Field::SIN;
    case Radio::TAN:
      return Field::TAN;
    default:
      return Field::PHI;
  }
}

// A solver's one-solver configuration, the power it takes and the power-factor form.
struct Setting {
  Item configuration;
  Field power;
  Radio mode;
};

struct FactorCase {
  const char* name;
  const char* power;     // typed into the power field
  const char* factor;    // typed into the field of the mode
  Writes writes;         // every field write of the calculation, in order
  const char* box = "";  // or the one box shown instead, with no field written
  Box::Kind boxKind = Box::Message;
};

// A window in the configuration and mode, with the two texts typed and the records of
// the set-up cleared.
inline RecordingWindow typed(const Setting& setting, const char* power, const char* factor) {
  RecordingWindow w;
  menuItemClicked(w, setting.configuration);
  w.clickRadio(setting.mode);
  w.type(setting.power, power);
  w.type(factorField(setting.mode), factor);
  w.clearRecords();
  return w;
}

inline void check(const Setting& setting, const FactorCase& c) {
  SCOPED_TRACE(c.name);
  RecordingWindow w = typed(setting, c.power, c.factor);
  Store s;
  calculate(w, s);
  if (*c.box) {
    EXPECT_EQ(w.boxes(), (std::vector<Box>{{c.boxKind, c.box}}));
    EXPECT_EQ(w.writes, Writes{}) << "a refused or failed calculation wrote a field";
  } else {
    EXPECT_EQ(w.boxes(), std::vector<Box>{});
    EXPECT_EQ(w.writes, c.writes);
  }
}

inline void checkAll(const Setting& setting, std::span<const FactorCase> cases) {
  for (const FactorCase& c : cases) check(setting, c);
}

}  // namespace testing
}  // namespace ampelora
