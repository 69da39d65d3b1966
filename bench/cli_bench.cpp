// SPDX-License-Identifier: GPL-3.0-or-later
// ampelora-calc's batch in-process: a CSV of rows P,k,U (three-phase) read from memory,
// calculated on the headless window and written to /dev/null, in rows per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "loadlist/list_run.h"

namespace ampelora::bench {
namespace {

// Rows like those of a motor list: 0.1 to 100 kW, k from 0.5 to 1, 230 to 630 V.
std::string rows(int count) {
  std::mt19937 random(1);
  std::uniform_real_distribution<double> power(100, 100100), factor(0.5, 1);
  std::uniform_int_distribution<int> voltage(230, 629);
  std::string csv = "P,k,U\n";
  char line[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "%.6g,%.4f,%d\n", power(random), factor(random),
                  voltage(random));
    csv += line;
  }
  return csv;
}

void batch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::string csv = rows(count);
  std::FILE* out = std::fopen("/dev/null", "wb");
  std::FILE* err = std::fopen("/dev/null", "wb");
  for (auto _ : state) {
    std::FILE* in = fmemopen(csv.data(), csv.size(), "rb");
    if (loadlist::runBatch(in, out, err, {}) != 0) state.SkipWithError("a row is not ok");
    std::fclose(in);
  }
  state.SetItemsProcessed(state.iterations() * count);
  std::fclose(out);
  std::fclose(err);
}

BENCHMARK(batch)->Name("batch/P_k_U_three_phase")->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ampelora::bench
