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
    {Item::PQ,  SolvePQ,       nullptr},
    {Item::PS,  SolvePS,       nullptr},
    {Item::Pk,  SolvePk,       nullptr},
    {Item::QS,  SolveQS,       nullptr},
    {Item::Qk,  SolveQk,       nullptr},
    {Item::Sk,  SolveSk,       nullptr},
    {Item::PQI, SolvePQ,       SolveVoltage},
    {Item::PSI, SolvePS,       SolveVoltage},
    {Item::PkI, SolvePk,       SolveVoltage},
    {Item::QSI, SolveQS,       SolveVoltage},
    {Item::QkI, SolveQk,       SolveVoltage},
    {Item::SkI, SolveSk,       SolveVoltage},
    {Item::PQV, SolvePQ,       SolveCurrent},
    {Item::PSV, SolvePS,       SolveCurrent},
    {Item::PkV, SolvePk,       SolveCurrent},
    {Item::QSV, SolveQS,       SolveCurrent},
    {Item::QkV, SolveQk,       SolveCurrent},
    {Item::SkV, SolveSk,       SolveCurrent},
    {Item::IVP, SolveApparent, SolvePS},
    {Item::IVQ, SolveApparent, SolveQS},
    {Item::IVk, SolveApparent, SolveSk},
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
