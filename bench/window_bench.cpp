// SPDX-License-Identifier: GPL-3.0-or-later
// One whole "Calculer" through the real window, offscreen, for every row of the
// dispatch. Per row, outside the timing: the menu action triggered once, the inputs
// typed with setText. Per iteration, outside the timing: the result fields emptied and
// that state painted. Timed: ButtonOK->click(), which runs the whole calculation and
// sets the texts, then the event processing until every result field has received its
// paint event (the widgets are drawn into the window's backing store and flushed). The
// time reported is the CPU time of the thread; the wall time is the counter wall_us.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <bitset>
#include <chrono>
#include <ctime>
#include <string>

#include "shell/main_window.h"
#include "tests/support/calculation_rows.h"

namespace ampelora::bench {
namespace {

using testing::kRows;
using testing::Row;

// The window with its two boxes counted instead of shown: a box would wait for a click.
class BenchForm : public MainWindow {
 public:
  int boxes = 0;

 protected:
  void showBox(bool, std::string_view) override { ++boxes; }
};

// Notes which fields received a paint event.
class PaintWatch : public QObject {
 public:
  std::bitset<kFieldCount> painted;
  std::array<QObject*, kFieldCount> fields{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      for (int f = 0; f < kFieldCount; ++f)
        if (fields[f] == watched) painted.set(f);
    }
    return false;
  }
};

struct Setup {
  BenchForm* form;
  PaintWatch* watch;
  std::array<QLineEdit*, kFieldCount> edits;
  QPushButton* button;
};

// Processes events until every field of `wanted` has been painted; false after too
// many rounds.
bool processUntilPainted(PaintWatch& watch, const std::bitset<kFieldCount>& wanted) {
  for (int round = 0; round < 10000; ++round) {
    if ((watch.painted & wanted) == wanted) return true;
    QCoreApplication::processEvents();
  }
  return false;
}

// CPU time of the calling thread: the window is drawn in this thread, and unlike the
// wall time it does not grow when other processes take the processor.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void calculate(benchmark::State& state, const Setup& setup, const Row& row) {
  BenchForm& form = *setup.form;
  form.findChild<QAction*>(QLatin1String(objectName(row.item)))->trigger();
  std::bitset<kFieldCount> typed;
  for (const auto& [field, text] : row.typed) {
    if (text == nullptr) continue;
    setup.edits[static_cast<int>(field)]->setText(QString::fromUtf8(text));
    typed.set(static_cast<int>(field));
  }
  // The fields the calculation fills: those not typed that hold a text afterwards.
  setup.button->click();
  std::bitset<kFieldCount> results;
  for (int f = 0; f < kFieldCount; ++f)
    if (!typed[f] && !setup.edits[f]->text().isEmpty()) results.set(f);
  if (form.boxes != 0) return state.SkipWithError("a box was shown");
  if (results.none()) return state.SkipWithError("no result");

  double wall = 0;
  for (auto _ : state) {
    for (int f = 0; f < kFieldCount; ++f)
      if (results[f]) setup.edits[f]->clear();
    setup.watch->painted.reset();
    if (!processUntilPainted(*setup.watch, results))
      return state.SkipWithError("the cleared fields were not painted");
    setup.watch->painted.reset();

    const double cpuStart = threadSeconds();
    const auto start = std::chrono::steady_clock::now();
    setup.button->click();
    const bool shown = processUntilPainted(*setup.watch, results);
    const auto stop = std::chrono::steady_clock::now();
    const double cpuStop = threadSeconds();
    if (!shown) return state.SkipWithError("the results were not painted");
    state.SetIterationTime(cpuStop - cpuStart);
    wall += std::chrono::duration<double>(stop - start).count();
  }
  state.counters["wall_us"] = benchmark::Counter(wall * 1e6, benchmark::Counter::kAvgIterations);
  if (form.boxes != 0) state.SkipWithError("a box was shown");
}

}  // namespace
}  // namespace ampelora::bench

int main(int argc, char** argv) {
  using namespace ampelora::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  BenchForm form;
  PaintWatch watch;
  Setup setup{&form, &watch, {}, form.findChild<QPushButton*>(QStringLiteral("ButtonOK"))};
  for (int f = 0; f < ampelora::kFieldCount; ++f) {
    setup.edits[f] = form.findChild<QLineEdit*>(QLatin1String(ampelora::kFieldNames[f]));
    watch.fields[f] = setup.edits[f];
    setup.edits[f]->installEventFilter(&watch);
  }
  form.show();
  for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();

  for (const Row& row : kRows) {
    benchmark::RegisterBenchmark(
        (std::string("calculate/window/") + objectName(row.item)).c_str(),
        [&setup, &row](benchmark::State& state) { calculate(state, setup, row); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
