// SPDX-License-Identifier: GPL-3.0-or-later
#include "row_runner.h"

#include <array>
#include <cmath>

#include "calculator/failure.h"
#include "cell_text.h"
#include "numbers/numtext.h"
#include "numbers/portable_std.h"
#include "output_columns.h"
#include "printable.h"
#include "value_text.h"

namespace ampelora::loadlist {

namespace {

// The shortest text that reads back as the same double, with the window's separator.
std::string exactText(double value, char separator) {
  std::array<char, 64> buffer{};
  const auto end =
      portable::toCharsShortest(buffer.data(), buffer.data() + buffer.size(), value).ptr;
  std::string text(buffer.data(), end);
  for (char& c : text)
    if (c == '.') c = separator;
  return text;
}

std::string overflowText() { return faultText(FaultKind::Overflow); }

}  // namespace

// The header and the options are kept by reference, so both must outlive the runner. The separator
// goes to the window as well as to separator_, because the texts typed into the window and the
// numbers formatted here have to agree.
RowRunner::RowRunner(const Header& header, const BatchOptions& options, char separator)
    : header_(header), options_(options), separator_(separator) {
  window_.setDecimalSeparator(separator);
  // Values behind the texts, for the bank, the sums, engineering units and JSON only:
  // recording costs time.
  recordValues_ =
      options.correction.has_value() || options.total || options.engineering || options.json;
  window_.setRecordValues(recordValues_);
  if (options.correction) bankRequest_ = BankRequest{*options.correction, options.purchase};
  // One text per header column, under the same index as the column; calculateRow() overwrites them
  // row by row.
  texts_.resize(header.columns.size());
  // Remembered so that emptyResults() leaves as many blanks as writeBank() would have written
  // cells; stays 0 without a correction.
  if (options.correction) bankColumns_ = bankColumns(options.purchase).size();
}

// Fixes the column order for the whole output: carried columns, quantities, bank, status, message.
// calculateRow(), rowError() and writeTotal() each write their cells in this order by hand, so a
// column added here must be added there too.
void RowRunner::writeHeader(CsvWriter& csv) const {
  for (int c : header_.carried) csv.field(header_.columns[static_cast<std::size_t>(c)].name);
  for (const char* name : options_.engineering ? kEngineeringNames : kNames) csv.field(name);
  if (options_.correction)
    for (const BankColumn column : bankColumns(options_.purchase))
      csv.field(options_.engineering ? kBankEngineeringNames[static_cast<std::size_t>(column)]
                                     : keyOf(column));
  csv.field(kStatusKey);
  csv.field(kMessageKey);
  csv.endRecord();
}

// A damaged record is not blank even when its cells are: run() must see it to report the error. A
// record with no fields at all counts as blank.
bool RowRunner::blank(const CsvReader& reader) {
  if (reader.unterminatedQuote() || reader.tooLong() || reader.tooManyFields()) return false;
  for (std::size_t c = 0; c < reader.count(); ++c)
    if (!trimmed(reader.field(c)).empty()) return false;
  return true;
}

bool RowRunner::run(const CsvReader& reader, CsvWriter& csv) {
  line_ = reader.line();
  // The regime is not known yet. calculateRow() sets it once the row has passed its checks, so a
  // row that ends in rowError() goes out without one.
  csv.setRow(line_, {});
  const bool ok = calculateRow(reader, csv);
  if (ok) {
    ++totals_.okRows;
  } else {
    // The increment comes after the comparison, so only the first row that is not ok sets
    // firstOther.
    if (totals_.otherRows++ == 0) totals_.firstOther = line_;
  }
  return ok;
}

// Calculates the total as one more load: the summed P and Q times ks are typed into the same
// window, with the common voltage if there is one, and the results written under the rows'
// columns. Every way out writes a full record with the status "total".
void RowRunner::writeTotal(CsvWriter& csv) {
  const Totals& t = totals_;
  csv.setRow(0, {});
  if (!header_.carried.empty()) csv.field("Total");
  // Starts at 1 because the label took the first carried column: three carried columns give
  // "Total" and two blanks. With none there is no label.
  for (std::size_t c = 1; c < header_.carried.size(); ++c) csv.field("");
  std::string message = std::to_string(t.okRows) + " ligne(s) ok";
  if (t.otherRows != 0)
    message += ", " + std::to_string(t.otherRows) +
               " ligne(s) non ok laissée(s) de côté (la "
               "première : ligne " +
               std::to_string(t.firstOther) + ")";
  message += ", ks = " + formatNumber(options_.ks, separator_);
  if (t.okRows == 0) {
    emptyResults(csv);
    csv.field("total");
    csv.field(message + " : aucun total");
    csv.endRecord();
    return;
  }
  const double p = t.P * options_.ks, q = t.Q * options_.ks;
  // Rows that are each finite can still add up to infinity, which the window could not be given as
  // a number.
  if (!std::isfinite(p) || !std::isfinite(q)) {  // sums beyond the doubles
    emptyResults(csv);
    csv.field("total");
    csv.field(message + " : " + overflowText());
    csv.endRecord();
    return;
  }
  // Typed at full precision, so that the calculation starts from the sums themselves and not from
  // a rounded display of them.
  const std::string pText = exactText(p, separator_), qText = exactText(q, separator_);
  std::string vText;
  NameSet names = bit(Field::P) | bit(Field::Q);
  // sameVoltage starts out true, so it says nothing by itself until a row has given a voltage.
  const bool withVoltage = t.haveVoltage && t.sameVoltage;
  if (withVoltage) {
    vText = exactText(t.voltage, separator_);
    names |= bit(t.singlePhase ? Field::V : Field::U);
  } else {
    message += " ; I non calculé : " + t.noVoltage;
  }
  // Dereferenced without a test, so P Q alone and P Q with V or U must both remain accepted sets.
  const Selection selection = *select(names);
  std::array<HeadlessWindow::Input, 3> inputs = {
      HeadlessWindow::Input{Field::P, pText}, HeadlessWindow::Input{Field::Q, qText},
      HeadlessWindow::Input{t.singlePhase ? Field::V : Field::U, vText}};
  // Without a common voltage the span stops after P and Q, which leaves the empty vText out, and
  // the request is three-phase.
  const HeadlessWindow::Request request = selection.request(
      withVoltage && t.singlePhase, std::span(inputs.data(), withVoltage ? 3 : 2));
  const Calculation c = runCalculation(window_, request, true, bankRequest_);
  if (withVoltage) csv.setRow(0, t.singlePhase ? "mono" : "tri");
  // The sums as the window writes a result, not as typed.
  for (const Field field : kAllFields) {
    const std::optional<double> v = c.value(field);
    const bool typed = field == Field::P || field == Field::Q ||
                       (withVoltage && field == (t.singlePhase ? Field::V : Field::U));
    // For a typed field the calculation's text would be the long exact text entered above, so the
    // value is formatted again. In engineering units a sum of 8000 W is written as 8.
    if (typed && v && c.ok())
      csv.field(formatNumber(*v * scale(field), separator_), *v * scale(field));
    else
      quantityField(csv, c, field);
  }
  const bool bankOverflow = writeBank(csv, c);
  csv.field("total");
  // The calculation's own message comes before a bank overflow; the status stays "total" in both
  // cases.
  if (!c.ok())
    message += " : " + std::string(c.message);
  else if (bankOverflow)
    message += " : " + overflowText();
  csv.field(message);
  csv.endRecord();
}

std::string RowRunner::at(std::size_t column) const {
  return at() + ", colonne " + quoted(header_.columns[column].name);
}

// Runs the checks from the record's shape down to its cells. Each failed check writes a complete
// error row through rowError() and returns at once, so nothing has been written to the record
// before the calculation is done.
bool RowRunner::calculateRow(const CsvReader& reader, CsvWriter& csv) {
  // An open quote first: it took the rest of the input into the record.
  if (reader.unterminatedQuote()) return rowError(reader, csv, at() + " : guillemet non fermé");
  if (reader.tooLong()) return rowError(reader, csv, at() + " : ligne trop longue (plus d'un Mio)");
  static_assert(CsvReader::kFieldLimit == 16384, "the message names the limit");
  if (reader.tooManyFields())
    return rowError(reader, csv, at() + " : ligne trop large (plus de 16 384 champs)");
  const std::size_t columns = header_.columns.size();
  // Too few fields is always an error, too many only if an extra one has content. With 5 columns,
  // a record of 7 whose last two are blank passes; one of 4 does not.
  bool ragged = reader.count() < columns;
  for (std::size_t c = columns; c < reader.count() && !ragged; ++c)
    ragged = !trimmed(reader.field(c)).empty();
  if (ragged)
    return rowError(reader, csv,
                    at() + " : " + std::to_string(reader.count()) + " champ(s) au lieu de " +
                        std::to_string(columns));

  // The option is the default; a regime cell overrides it for this row only, and a blank cell
  // leaves it.
  bool singlePhase = options_.singlePhase;
  if (header_.regimeColumn >= 0) {
    const auto c = static_cast<std::size_t>(header_.regimeColumn);
    const std::string regime = folded(trimmed(reader.field(c)));
    if (regime == "mono" || regime == "monophas\u00e9") {
      singlePhase = true;
    } else if (regime == "tri" || regime == "triphas\u00e9") {
      singlePhase = false;
    } else if (!regime.empty()) {
      return rowError(
          reader, csv,
          at(c) + " : régime " + quoted(trimmed(reader.field(c))) + " inconnu (mono ou tri)");
    }
  }
  double ku = 1;
  if (header_.kuColumn >= 0) {
    const auto c = static_cast<std::size_t>(header_.kuColumn);
    const std::string_view text = trimmed(reader.field(c));
    if (!text.empty()) {
      const std::optional<double> v = plainNumber(text);
      // Written as a negated range so that a NaN fails too. "0,8" passes, 0 and 1,2 do not, and a
      // blank cell keeps ku at 1.
      if (!v || !(*v > 0 && *v <= 1))
        return rowError(reader, csv,
                        at(c) + " : ku attend un facteur 0 < ku <= 1, pas " + quoted(text));
      ku = *v;
    }
  }

  // The row's configuration: its non-empty quantity cells.
  NameSet names = 0;
  for (std::size_t c = 0; c < columns; ++c)
    if (header_.columns[c].kind == Column::Kind::Quantity && !trimmed(reader.field(c)).empty())
      names |= bit(header_.columns[c].field);
  // Consecutive rows with the same cells filled reuse the selection. The second test sends the
  // first row through select() even when its set is empty and equals the initial lastNames_; a set
  // that was turned down is looked up again.
  if (names != lastNames_ || !lastSelection_) {
    lastNames_ = names;
    lastSelection_ = select(names);
  }
  if (!lastSelection_) {
    std::string given;
    // Lists the names in field order, whatever the order of the columns.
    for (int f = 0; f < kFieldCount; ++f)
      if (names & bit(static_cast<Field>(f))) {
        if (!given.empty()) given += ' ';
        given += kNames[f];
      }
    return rowError(reader, csv,
                    at() + " : " +
                        (given.empty() ? "aucune grandeur donnée"
                                       : "les grandeurs données (" + given +
                                             ") ne forment aucune configuration") +
                        " ; ensembles acceptés (" + formNames() + ") : " + acceptedSetsInline());
  }

  inputCount_ = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    const Column& column = header_.columns[c];
    if (column.kind != Column::Kind::Quantity || !(names & bit(column.field))) continue;
    // Only a filled U cell gets here, so a list with both V and U columns can mix the two regimes.
    if (column.field == Field::U && singlePhase)
      return rowError(reader, csv, at(c) + " : U n'existe pas en monophasé (donner V)");
    // column.power applies to a bare number only: with a power of 3, "1,5" becomes "1500", while
    // "1,5 kW" is scaled by its own prefix and gives the same.
    const FieldText t =
        toFieldText(column.field, reader.field(c), separator_, texts_[c], column.power);
    if (!t.ok) return rowError(reader, csv, at(c) + " : " + unitProblem(column.field, t));
    inputs_[inputCount_] = {column.field, texts_[c]};
    // Filled in step with inputs_, so that locatedError() can go from an input back to its column.
    inputColumn_[inputCount_++] = c;
  }

  // The span ends at inputCount_, since the entries after it may be left over from an earlier row.
  const HeadlessWindow::Request request =
      lastSelection_->request(singlePhase, std::span(inputs_.data(), inputCount_));
  const Calculation c = runCalculation(window_, request, recordValues_, bankRequest_);

  csv.setRow(line_, singlePhase ? "mono" : "tri");
  writeCarried(reader, csv);
  for (const Field f : kAllFields) quantityField(csv, c, f);
  // Comes before the status because its result decides it: an overflow turns an otherwise ok row
  // into an error, which is then kept out of the totals.
  const bool bankOverflow = writeBank(csv, c);
  switch (c.outcome) {
    case Calculation::Outcome::Ok:
      if (bankOverflow) {
        csv.field("error");
        csv.field(at() + " : " + overflowText());
        csv.endRecord();
        return false;
      }
      csv.field("ok");
      csv.field("");
      break;
    case Calculation::Outcome::Refused:
      csv.field("refused");
      csv.field(c.message);
      break;
    case Calculation::Outcome::Error:
      csv.field("error");
      csv.field(locatedError(c));
      break;
  }
  csv.endRecord();
  if (!c.ok()) return false;
  // The sums take the unscaled values, even when the row shows kW. ku weighs only the totals and
  // leaves the row's own results as they are. The option total also turns on recordValues_, which
  // these values depend on.
  if (options_.total)
    totals_.add(line_, singlePhase, ku, c.value(Field::P), c.value(Field::Q),
                c.value(singlePhase ? Field::V : Field::U));
  return true;
}

// Finds the column by comparing texts, not fields. The inputs are in column order, so if two
// columns hold the same unreadable text the leftmost is named; if none matches, the message gives
// the line alone.
std::string RowRunner::locatedError(const Calculation& c) const {
  if (c.unreadable)
    for (std::size_t i = 0; i < inputCount_; ++i)
      if (inputs_[i].text == c.text(*c.unreadable))
        return at(inputColumn_[i]) + " : " + printable(c.message, 200);
  return at() + " : " + printable(c.message, 200);
}

double RowRunner::scale(Field f) const {
  return options_.engineering && (f == Field::P || f == Field::Q || f == Field::S) ? 1e-3 : 1;
}

void RowRunner::quantityField(CsvWriter& csv, const Calculation& c, Field f) {
  const std::optional<double> v = c.value(f);
  // Unscaled fields keep the calculation's own text; a power without a value does too, as there is
  // nothing to scale.
  if (scale(f) != 1 && v) {
    csv.field(formatNumber(*v * scale(f), separator_), *v * scale(f));
    return;
  }
  // JSON gives the value behind the text.
  csv.field(c.text(f), v);
}

void RowRunner::writeCarried(const CsvReader& reader, CsvWriter& csv) const {
  for (int c : header_.carried) {
    const auto i = static_cast<std::size_t>(c);
    // A record reported as too short may lack this column; a blank in its place keeps the later
    // cells under their headers.
    csv.field(i < reader.count() ? reader.field(i) : std::string_view());
  }
}

void RowRunner::emptyResults(CsvWriter& csv) const {
  for (int f = 0; f < kFieldCount; ++f) csv.field("");
  for (std::size_t c = 0; c < bankColumns_; ++c) csv.field("");
}

// Returns false in every case, so that a check can write the row and leave calculateRow() in one
// statement.
bool RowRunner::rowError(const CsvReader& reader, CsvWriter& csv, const std::string& message) {
  writeCarried(reader, csv);
  emptyResults(csv);
  csv.field("error");
  csv.field(message);
  csv.endRecord();
  return false;
}

// Writes one cell per bank column even when there is no bank or it overflowed, with all of them
// blank then, so that the status stays in its column. Without a correction the header has no such
// columns and nothing is written.
bool RowRunner::writeBank(CsvWriter& csv, const Calculation& c) {
  if (!options_.correction) return false;
  const bool overflow = c.bank && c.bank->overflow;
  for (const BankColumn column : bankColumns(options_.purchase)) {
    const std::optional<double> v =
        c.bank && !overflow ? bankValue(*c.bank, column, options_.engineering) : std::nullopt;
    csv.field(v ? formatNumber(*v, separator_) : std::string(), v);
  }
  return overflow;
}

}  // namespace ampelora::loadlist
