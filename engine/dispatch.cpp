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

// By position in the "Configuration" menu.
constexpr std::array<DispatchRow, kConfigurationCount> kRows{{
    {SolvePQ, nullptr},  // (P , Q)  ->  (S , k)
    {SolvePS, nullptr},  // (P , S)  ->  (Q , k)
    {SolvePk, nullptr},  // (P, k)  ->  (Q , S)
    {SolveQS, nullptr},  // (Q , S)  ->  (P , k)
    {SolveQk, nullptr},  // (Q , k)  ->  (P , S)
    {SolveSk, nullptr},  // (S , k)  ->  (P , Q)
    {SolvePQ, SolveVoltage},
    {SolvePS, SolveVoltage},
    {SolvePk, SolveVoltage},
    {SolveQS, SolveVoltage},
    {SolveQk, SolveVoltage},
    {SolveSk, SolveVoltage},
    {SolvePQ, SolveCurrent},
    {SolvePS, SolveCurrent},
    {SolvePk, SolveCurrent},
    {SolveQS, SolveCurrent},
    {SolveQk, SolveCurrent},
    {SolveSk, SolveCurrent},
    {SolveApparent, SolvePS},
    {SolveApparent, SolveQS},
    {SolveApparent, SolveSk},
}};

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
