// SPDX-License-Identifier: GPL-3.0-or-later
// One whole "Calculer" for every row of the dispatch, on the in-memory window: the row
// configured once by its menu item, its inputs typed once, then calculate in the
// loop. The fake window logs every text write; the log is emptied each iteration
// (its strings fit the small-string buffer, so that costs no allocation).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/rows.h"
#include "config/handlers.h"
#include "engine/dispatch.h"
#include "tests/support/fake_window.h"

namespace ampelora::bench {
namespace {

using testing::FakeWindow;

void calculateRow(benchmark::State& state, const Row& row) {
  FakeWindow w;
  Store s;
  menuItemClicked(w, row.item);
  for (const auto& [field, text] : row.typed)
    if (text != nullptr) w.field(field).text = text;

  // The calculation must succeed and leave every text as it found it, so that each
  // iteration repeats the same work.
  ampelora::calculate(w, s);
  const auto after = w.fields;
  ampelora::calculate(w, s);
  if (!w.boxes.empty()) return state.SkipWithError(w.boxes.front().text.c_str());
  for (int f = 0; f < kFieldCount; ++f) {
    if (w.fields[f].text != after[f].text) return state.SkipWithError("a text changed");
  }

  for (auto _ : state) {
    ampelora::calculate(w, s);
    w.writes.clear();
  }
}

[[maybe_unused]] const bool registered = [] {
  for (const Row& row : kRows)
    benchmark::RegisterBenchmark((std::string("calculate/fake/") + objectName(row.item)).c_str(),
                                 calculateRow, row);
  return true;
}();

}  // namespace
}  // namespace ampelora::bench
