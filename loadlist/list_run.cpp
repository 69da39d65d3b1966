// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_run.h"

#include <cstdint>
#include <optional>
#include <string>

#include "cell_text.h"
#include "csv_reader.h"
#include "header.h"
#include "output.h"
#include "row_runner.h"
#include "system_error.h"
#include "table_capture.h"

namespace ampelora::loadlist {

namespace {

// A header record is not allowed to be longer: a quote left open in it would otherwise
// take the whole input into it.
constexpr std::size_t kHeaderLimit = std::size_t{1} << 16;
// Nor a data record; a longer one is an error row, and memory stays flat.
constexpr std::size_t kRecordLimit = std::size_t{1} << 20;

void report(std::FILE* err, const std::string& message) {
  const std::string line = "ampelora-calc: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), err);
}

std::string inputName(const BatchOptions& options) {
  return options.name == "-" ? "l'entrée standard" : quoted(options.name);
}

}  // namespace

struct ListRun::State {
  State(std::FILE* in, std::FILE* out, std::FILE* errors, const BatchOptions& o,
        TableCapture* table)
      : options(o), err(errors), capture(table), reader(in, o.readerBuffer), output(out) {}

  const BatchOptions options;
  std::FILE* err;
  TableCapture* capture;
  CsvReader reader;
  Output output;
  Header header;
  std::optional<CsvWriter> csv;
  std::optional<RowRunner> runner;
  bool allOk = true;
  std::optional<int> status;  // once the run is over

  bool inputProblem() {
    if (reader.notText()) {
      report(err, inputName(options) + " n'est pas un fichier texte");
      return true;
    }
    if (reader.failed()) {
      report(err,
             "lecture impossible de " + inputName(options) + " : " + systemError(reader.error()));
      return true;
    }
    return false;
  }

  // The header: the first record that names a quantity; titles and blank rows above it
  // are skipped. Then the output's header. False, with the status 2, when there is none.
  bool start() {
    reader.setHeaderProbe(namesAQuantity);
    reader.setRecordLimit(kHeaderLimit, true);
    // What is written goes out before the reader waits for more input.
    reader.setWaitHook([this] { output.flush(); });
    for (;;) {
      if (!reader.next()) {
        if (!inputProblem())
          report(err, inputName(options) + " : aucune ligne d'en-tête ne nomme une grandeur (" +
                          allNames() + ")");
        return false;
      }
      static_assert(CsvReader::kFieldLimit == 16384, "the message names the limit");
      const char* const problem = reader.unterminatedQuote() ? " : guillemet non fermé"
                                  : reader.tooLong()         ? " : ligne d'en-tête trop longue"
                                  : reader.tooManyFields()
                                      ? " : ligne d'en-tête trop large (plus de 16 384 champs)"
                                      : nullptr;
      if (problem != nullptr) {
        report(err, "ligne " + std::to_string(reader.line()) + problem);
        return false;
      }
      bool naming = false;
      for (std::size_t c = 0; c < reader.count() && !naming; ++c)
        naming = namesAQuantity(reader.field(c));
      if (naming) break;
    }
    if (const std::string problem = readHeader(reader, header); !problem.empty()) {
      report(err, problem);
      return false;
    }
    reader.setRecordLimit(kRecordLimit, false);

    // Decimal commas go with the semicolon, as a spreadsheet that exports ';' expects;
    // a tab-separated file takes the locale's.
    const char separator = reader.delimiter() == ';'    ? ','
                           : reader.delimiter() == '\t' ? options.localeSeparator
                                                        : '.';
    csv.emplace(output, reader.delimiter());
    csv->setEscapeControls(options.escapeControls);
    csv->setCapture(capture);
    if (options.json) {
      csv->setJson(true, header.carried.size());
    } else {
      // In the input's encoding and line ends, as the spreadsheet that wrote it reads back.
      output.setEncoding(reader.encoding());
      csv->setLineEnd(reader.lineEnd());
      if (reader.byteOrderMark()) output.write("\xEF\xBB\xBF");
    }
    runner.emplace(header, options, separator);
    runner->writeHeader(*csv);
    return true;
  }

  void finish() {
    if (inputProblem()) allOk = false;
    if (options.total && output.ok() && !reader.notText() && !reader.failed())
      runner->writeTotal(*csv);
    if (!output.flush()) {
      report(err, "erreur d'écriture de la sortie : " + systemError(output.error()));
      allOk = false;
    }
    status = allOk ? 0 : 1;
  }
};

ListRun::ListRun(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options,
                 TableCapture* capture)
    : state_(std::make_unique<State>(in, out, err, options, capture)) {}

ListRun::~ListRun() = default;

bool ListRun::step(std::size_t records) {
  State& s = *state_;
  if (s.status) return false;
  if (!s.runner && !s.start()) {
    s.status = 2;
    return false;
  }
  for (std::size_t n = 0; n < records; ++n) {
    if (!s.output.ok() || !s.reader.next()) {
      s.finish();
      return false;
    }
    if (!RowRunner::blank(s.reader)) s.allOk = s.runner->run(s.reader, *s.csv) && s.allOk;
  }
  return true;
}

int ListRun::status() const { return state_->status.value_or(1); }

int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options) {
  ListRun run(in, out, err, options);
  while (run.step(SIZE_MAX)) {
  }
  return run.status();
}

}  // namespace ampelora::loadlist
