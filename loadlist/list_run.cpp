// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_run.h"

#include <string>

#include "cell_text.h"
#include "csv_reader.h"
#include "header.h"
#include "output.h"
#include "row_runner.h"
#include "system_error.h"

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

int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options) {
  CsvReader reader(in, options.readerBuffer);
  reader.setHeaderProbe(namesAQuantity);
  reader.setRecordLimit(kHeaderLimit, true);
  Output output(out, std::size_t{1} << 16);
  // What is written goes out before the reader waits for more input.
  reader.setWaitHook([&output] { output.flush(); });

  const auto inputProblem = [&]() -> bool {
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
  };

  // The header: the first record that names a quantity; titles and blank rows above it
  // are skipped.
  Header header;
  for (;;) {
    if (!reader.next()) {
      if (!inputProblem())
        report(err, inputName(options) + " : aucune ligne d'en-tête ne nomme une grandeur (" +
                        allNames() + ")");
      return 2;
    }
    static_assert(CsvReader::kFieldLimit == 16384, "the message names the limit");
    const char* const problem = reader.unterminatedQuote() ? " : guillemet non fermé"
                                : reader.tooLong()         ? " : ligne d'en-tête trop longue"
                                : reader.tooManyFields()
                                    ? " : ligne d'en-tête trop large (plus de 16 384 champs)"
                                    : nullptr;
    if (problem != nullptr) {
      report(err, "ligne " + std::to_string(reader.line()) + problem);
      return 2;
    }
    bool naming = false;
    for (std::size_t c = 0; c < reader.count() && !naming; ++c)
      naming = namesAQuantity(reader.field(c));
    if (naming) break;
  }
  if (const std::string problem = readHeader(reader, header); !problem.empty()) {
    report(err, problem);
    return 2;
  }
  reader.setRecordLimit(kRecordLimit, false);

  // Decimal commas go with the semicolon, as a spreadsheet that exports ';' expects;
  // a tab-separated file takes the locale's.
  const char separator = reader.delimiter() == ';'    ? ','
                         : reader.delimiter() == '\t' ? options.localeSeparator
                                                      : '.';
  CsvWriter csv(output, reader.delimiter());
  csv.setEscapeControls(options.escapeControls);
  if (options.json) {
    csv.setJson(true, header.carried.size());
  } else {
    // In the input's encoding and line ends, as the spreadsheet that wrote it reads back.
    output.setEncoding(reader.encoding());
    csv.setLineEnd(reader.lineEnd());
    if (reader.byteOrderMark()) output.write("\xEF\xBB\xBF");
  }

  RowRunner runner(header, options, separator);
  runner.writeHeader(csv);
  bool allOk = true;
  while (output.ok() && reader.next())
    if (!RowRunner::blank(reader)) allOk = runner.run(reader, csv) && allOk;
  if (inputProblem()) allOk = false;
  if (options.total && output.ok() && !reader.notText() && !reader.failed()) runner.writeTotal(csv);
  if (!output.flush()) {
    report(err, "erreur d'écriture de la sortie : " + systemError(output.error()));
    allOk = false;
  }
  return allOk ? 0 : 1;
}

}  // namespace ampelora::loadlist
