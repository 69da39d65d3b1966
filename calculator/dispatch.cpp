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
  Item item;
  Solver first;
  Solver second;
};

// By position in the "Configuration" menu.
// clang-format off
constexpr std::array<DispatchRow, kConfigurationCount> kRows{{
    {Item::PQ1,  SolvePQ,       nullptr},
    {Item::PS1,  SolvePS,       nullptr},
    {Item::Pk1,  SolvePk,       nullptr},
    {Item::QS1,  SolveQS,       nullptr},
    {Item::Qk1,  SolveQk,       nullptr},
    {Item::Sk1,  SolveSk,       nullptr},
    {Item::PQI1, SolvePQ,       SolveVoltage},
    {Item::PSI1, SolvePS,       SolveVoltage},
    {Item::PkI1, SolvePk,       SolveVoltage},
    {Item::QSI1, SolveQS,       SolveVoltage},
    {Item::QkI1, SolveQk,       SolveVoltage},
    {Item::SkI1, SolveSk,       SolveVoltage},
    {Item::PQV1, SolvePQ,       SolveCurrent},
    {Item::PSV1, SolvePS,       SolveCurrent},
    {Item::PkV1, SolvePk,       SolveCurrent},
    {Item::QSV1, SolveQS,       SolveCurrent},
    {Item::QkI2, SolveQk,       SolveCurrent},
    {Item::SkV1, SolveSk,       SolveCurrent},
    {Item::IVP1, SolveApparent, SolvePS},
    {Item::IVQ1, SolveApparent, SolveQS},
    {Item::IVk1, SolveApparent, SolveSk},
}};
// clang-format on

// Each row stands at its item's position in the menu.
static_assert([] {
  for (int p = 0; p < kConfigurationCount; ++p)
    if (static_cast<int>(kRows[p].item) != p) return false;
  return true;
}());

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

std::optional<CalculationFailure> calculate(Window& w, Store& s) {
  try {
    runRows(w, s);
  } catch (const ConversionError& e) {
    w.showError(errorBoxText(e.message()));
    return CalculationFailure{e.field(), std::nullopt};
  } catch (const FloatingPointFault& e) {
    w.showError(errorBoxText(e.message()));
    return CalculationFailure{std::nullopt, e.kind()};
  } catch (const CalculationError& e) {
    w.showError(errorBoxText(e.message()));
    return CalculationFailure{};
  }
  return std::nullopt;
}

}  // namespace ampelora
