// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <array>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "engine/numtext.h"
#include "headless/headless_window.h"
#include "output.h"
#include "quantities.h"
#include "value_text.h"

namespace ampelora::cli {
namespace {

constexpr int kNoColumn = -1;

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// What the header says: which column holds which quantity, and the regime column.
struct Header {
  std::vector<int> fieldOfColumn;  // a Field, or kNoColumn for the regime column
  int regimeColumn = kNoColumn;
  NameSet names = 0;
  Selection selection;
};

// Reads the header record; on a problem writes it to `err` and returns false.
bool readHeader(const CsvReader& reader, Header& header, std::FILE* err) {
  for (std::size_t c = 0; c < reader.count(); ++c) {
    const std::string_view name = trimmed(reader.field(c));
    if (name == "regime") {
      if (header.regimeColumn != kNoColumn) {
        std::fprintf(err, "ampelora-calc: colonne « regime » en double dans l'en-tête\n");
        return false;
      }
      header.regimeColumn = static_cast<int>(c);
      header.fieldOfColumn.push_back(kNoColumn);
      continue;
    }
    const std::optional<Field> f = fieldNamed(name);
    if (!f) {
      std::fprintf(err,
                   "ampelora-calc: colonne inconnue « %.*s » dans l'en-tête (noms acceptés : %s "
                   "regime)\n",
                   static_cast<int>(name.size()), name.data(), allNames().c_str());
      return false;
    }
    if (header.names & bit(*f)) {
      std::fprintf(err, "ampelora-calc: colonne « %s » en double dans l'en-tête\n", nameOf(*f));
      return false;
    }
    header.names |= bit(*f);
    header.fieldOfColumn.push_back(static_cast<int>(*f));
  }
  const std::optional<Selection> selection = select(header.names);
  if (!selection) {
    std::fprintf(err,
                 "ampelora-calc: les colonnes de l'en-tête ne forment aucune configuration ; "
                 "ensembles acceptés (%s) :\n%s",
                 formNames().c_str(), acceptedSets().c_str());
    return false;
  }
  header.selection = *selection;
  return true;
}

// The output header: the ten quantities, the bank's columns, status and message.
void writeHeader(CsvWriter& csv, bool correction) {
  for (const char* name : kNames) csv.field(name);
  if (correction)
    for (const char* name : {"Qc", "C", "C_star", "C_delta"}) csv.field(name);
  csv.field("status");
  csv.field("message");
  csv.endRecord();
}

class RowRunner {
 public:
  RowRunner(const Header& header, const BatchOptions& options, char separator)
      : header_(header), options_(options), separator_(separator) {
    window_.setDecimalSeparator(separator);
    window_.setRecordValues(options.correction.has_value());
    texts_.resize(header.fieldOfColumn.size());
  }

  // Calculates one record and writes its output row. Returns true for an ok row.
  bool run(const CsvReader& reader, CsvWriter& csv) {
    // An open quote first: it took the rest of the input into the record.
    if (reader.unterminatedQuote()) {
      message_ = "ligne " + std::to_string(reader.line()) + " : guillemet non fermé";
      return rowError(csv);
    }
    if (reader.count() != header_.fieldOfColumn.size()) {
      message_ = "ligne " + std::to_string(reader.line()) + " : " + std::to_string(reader.count()) +
                 " champ(s) au lieu de " + std::to_string(header_.fieldOfColumn.size());
      return rowError(csv);
    }

    bool singlePhase = options_.singlePhase;
    if (header_.regimeColumn != kNoColumn) {
      const std::string_view regime = trimmed(reader.field(header_.regimeColumn));
      if (regime == "mono") {
        singlePhase = true;
      } else if (regime == "tri") {
        singlePhase = false;
      } else if (!regime.empty()) {
        message_ = "ligne " + std::to_string(reader.line()) + " : régime « " + std::string(regime) +
                   " » inconnu (mono ou tri)";
        return rowError(csv);
      }
    }
    if (singlePhase && (header_.names & bit(Field::U))) {
      message_ =
          "ligne " + std::to_string(reader.line()) + " : U n'existe pas en monophasé (donner V)";
      return rowError(csv);
    }

    inputCount_ = 0;
    for (std::size_t c = 0; c < header_.fieldOfColumn.size(); ++c) {
      if (header_.fieldOfColumn[c] == kNoColumn) continue;
      const auto f = static_cast<Field>(header_.fieldOfColumn[c]);
      const FieldText t = toFieldText(f, reader.field(c), separator_, texts_[c]);
      if (!t.ok) {
        message_ = "ligne " + std::to_string(reader.line()) + " : l'unité " +
                   std::string(t.foreignUnit) + " ne convient pas à " + nameOf(f);
        return rowError(csv);
      }
      inputs_[inputCount_++] = {f, texts_[c]};
    }

    HeadlessWindow::Request request;
    request.singlePhase = singlePhase;
    request.configuration = header_.selection.configuration;
    request.factorForm = header_.selection.factorForm;
    request.voltageForm = header_.selection.voltageForm;
    request.inputs = std::span(inputs_.data(), inputCount_);
    const HeadlessWindow::Outcome outcome = window_.calculate(request);

    for (int f = 0; f < kFieldCount; ++f) csv.field(window_.shown(static_cast<Field>(f)));
    if (options_.correction) writeBank(csv, outcome == HeadlessWindow::Outcome::Ok, singlePhase);
    switch (outcome) {
      case HeadlessWindow::Outcome::Ok:
        csv.field("ok");
        csv.field("");
        break;
      case HeadlessWindow::Outcome::Refused:
        csv.field("refused");
        csv.field(window_.boxes().front().text);
        break;
      case HeadlessWindow::Outcome::Error:
        csv.field("error");
        csv.field(window_.boxes().front().text);
        break;
    }
    csv.endRecord();
    return outcome == HeadlessWindow::Outcome::Ok;
  }

 private:
  bool rowError(CsvWriter& csv) {
    for (int f = 0; f < kFieldCount; ++f) csv.field("");
    if (options_.correction)
      for (int c = 0; c < 4; ++c) csv.field("");
    csv.field("error");
    csv.field(message_);
    csv.endRecord();
    return false;
  }

  void writeBank(CsvWriter& csv, bool ok, bool singlePhase) {
    const std::optional<double> p = window_.value(Field::P), q = window_.value(Field::Q);
    if (!ok || !p || !q) {
      for (int c = 0; c < 4; ++c) csv.field("");
      return;
    }
    const Load load{*p, *q, window_.value(Field::V), window_.value(Field::U), singlePhase};
    const Bank bank = correction(load, *options_.correction);
    const auto number = [&](const std::optional<double>& v) {
      csv.field(v ? formatNumber(*v, separator_) : std::string());
    };
    number(bank.Qc);
    number(bank.C);
    number(bank.Cstar);
    number(bank.Cdelta);
  }

  const Header& header_;
  const BatchOptions& options_;
  char separator_;
  HeadlessWindow window_;
  std::vector<std::string> texts_;  // per column, reused from row to row
  std::array<HeadlessWindow::Input, kFieldCount> inputs_{};
  std::size_t inputCount_ = 0;
  std::string message_;
};

}  // namespace

int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options) {
  CsvReader reader(in);
  if (!reader.next()) {
    std::fprintf(err, "ampelora-calc: %s\n",
                 reader.failed() ? "lecture impossible de l'entrée" : "entrée vide, sans en-tête");
    return 2;
  }
  Header header;
  if (!readHeader(reader, header, err)) return 2;

  // Decimal commas go with the semicolon, as a spreadsheet that exports ';' expects.
  const char separator = reader.delimiter() == ';' ? ',' : '.';
  Output output(out, 1 << 20);
  if (reader.byteOrderMark()) output.write("\xEF\xBB\xBF");
  CsvWriter csv(output, reader.delimiter());
  writeHeader(csv, options.correction.has_value());

  RowRunner runner(header, options, separator);
  bool allOk = true;
  while (reader.next()) allOk = runner.run(reader, csv) && allOk;
  if (reader.failed()) {
    std::fprintf(err, "ampelora-calc: erreur de lecture de l'entrée\n");
    allOk = false;
  }
  if (!output.flush()) {
    std::fprintf(err, "ampelora-calc: erreur d'écriture de la sortie\n");
    allOk = false;
  }
  return allOk ? 0 : 1;
}

}  // namespace ampelora::cli
