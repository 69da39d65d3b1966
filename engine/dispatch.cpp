// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispatch.h"

#include <array>

#include "failure.h"
#include "solvers.h"

namespace ampelora {
namespace {

// The solvers of a configuration; the second is null where one solver does the whole
// calculation.
struct DispatchRow {
  Solver first;
  Solver second;
};

// By position in the "Configuration" menu, with the item at that position.
// clang-format off
constexpr std::array<DispatchRow, kConfigurationCount> kRows{{
    {SolvePQ, nullptr},       // PQ1
    {SolvePS, nullptr},       // PS1
    {SolvePk, nullptr},       // Pk1
    {SolveQS, nullptr},       // QS1
    {SolveQk, nullptr},       // Qk1
    {SolveSk, nullptr},       // Sk1
    {SolvePQ, SolveVoltage},  // PQI1
    {SolvePS, SolveVoltage},  // PSI1
    {SolvePk, SolveVoltage},  // PkI1
    {SolveQS, SolveVoltage},  // QSI1
    {SolveQk, SolveVoltage},  // QkI1
    {SolveSk, SolveVoltage},  // SkI1
    {SolvePQ, SolveCurrent},  // PQV1
    {SolvePS, SolveCurrent},  // PSV1
    {SolvePk, SolveCurrent},  // PkV1
    {SolveQS, SolveCurrent},  // QSV1
    {SolveQk, SolveCurrent},  // QkI2
    {SolveSk, SolveCurrent},  // SkV1
    {SolveApparent, SolvePS}, // IVP1
    {SolveApparent, SolveQS}, // IVQ1
    {SolveApparent, SolveSk}, // IVk1
}};
// clang-format on

void runRows(Window& w, Store& s) {
  for (int position = 0; position < kConfigurationCount; ++position) {
    if (!w.checked(w.configurationItem(position))) continue;
    const DispatchRow& row = kRows[position];
    // The second solver would work from the input just refused, or from the stale
    // text of an earlier calculation, and show that as a result: stop instead.
    if (!row.first(w, s)) return;
    if (row.second != nullptr && !row.second(w, s)) return;
  }
}

}  // namespace

void calculate(Window& w, Store& s) {
  try {
    runRows(w, s);
  } catch (const CalculationError& e) {
    w.showError(errorBoxText(e.message()));
  }
}

}  // namespace ampelora
