// SPDX-License-Identifier: GPL-3.0-or-later
// One whole "Calculer" for every row of the dispatch, on the recording window (the headless
// window): the row configured once by its menu item, its inputs typed once, then calculate in the
// loop. The recording window logs every text write; the log is emptied each iteration
// (its strings fit the small-string buffer, so that costs no allocation).
#include <benchmark/benchmark.h>

#include <string>

#include "calculator/dispatch.h"
#include "config/handlers.h"
#include "tests/support/calculation_rows.h"
#include "tests/support/recording_window.h"

namespace ampelora::bench {
namespace {

using testing::kRows;
using testing::RecordingWindow;
using testing::Row;

void calculateRow(benchmark::State& state, const Row& row) {
  RecordingWindow w;
  Store s;
  menuItemClicked(w, row.item);
  for (const auto& [field, text] : row.typed)
    if (text != nullptr) w.type(field, text);

  // The calculation must succeed and leave every text as it found it, so that each
  // iteration repeats the same work.
  ampelora::calculate(w, s);
  const auto after = w.fields();
  ampelora::calculate(w, s);
  if (!w.boxes().empty()) return state.SkipWithError(w.boxes().front().text.c_str());
  for (int f = 0; f < kFieldCount; ++f) {
    if (w.fields()[f].text != after[f].text) return state.SkipWithError("a text changed");
  }

  for (auto _ : state) {
    ampelora::calculate(w, s);
    w.writes.clear();
  }
}

[[maybe_unused]] const bool registered = [] {
  for (const Row& row : kRows)
    benchmark::RegisterBenchmark(
        (std::string("calculate/recording/") + objectName(row.item)).c_str(), calculateRow, row);
  return true;
}();

}  // namespace
}  // namespace ampelora::bench
