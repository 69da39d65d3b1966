// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "engine/failure.h"
#include "engine/numtext.h"
#include "engine/portable_std.h"
#include "headless/headless_window.h"
#include "options.h"
#include "output.h"
#include "quantities.h"
#include "value_text.h"

namespace ampelora::cli {
namespace {

// A header record is not allowed to be longer: a quote left open in it would otherwise
// take the whole input into it.
constexpr std::size_t kHeaderLimit = std::size_t{1} << 16;
// Nor a data record; a longer one is an error row, and memory stays flat.
constexpr std::size_t kRecordLimit = std::size_t{1} << 20;

// Blanks around a cell: spaces, tabs and no-break spaces.
std::string_view trimmed(std::string_view s) {
  // Spaces, tabs and no-break spaces can follow one another in any order, so the loop tries the
  // three again after each removal. A no-break space takes two bytes in UTF-8, hence the removal
  // of two.
  for (;;) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
      s.remove_prefix(1);
    else if (s.starts_with("\u00a0"))
      s.remove_prefix(2);
    else
      break;
  }
  // The pair of bytes is tested as a whole: the last byte of "à" (C3 A0) is also the last byte of
  // a no-break space (C2 A0), and cutting on that byte alone would break the letter.
  for (;;) {
    if (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
      s.remove_suffix(1);
    else if (s.ends_with("\u00a0"))
      s.remove_suffix(2);
    else
      break;
  }
  return s;
}

// Lower case for ASCII, the Latin-1 capitals (É) and Φ; blanks dropped.
std::string folded(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The cast keeps bytes from 0x80 up positive; with a signed char the comparison with 0xC3
    // below would never hold.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // Takes the second byte of the pair as well, so the loop does not meet it again. É is C3 89
      // and becomes C3 A9, é; 0x97 is the multiplication sign and 0x9F is ß, neither of which has
      // a lower case 0x20 further on.
      const auto d = static_cast<unsigned char>(s[++i]);
      out += static_cast<char>(c);
      out += static_cast<char>(d >= 0x80 && d <= 0x9E && d != 0x97 ? d + 0x20 : d);
    } else if (s.substr(i).starts_with("\u03a6")) {  // Φ
      out += "\u03c6";
      ++i;
    } else if (s.substr(i).starts_with("\u00a0")) {
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A name as it may be quoted in a message: control characters escaped, not too long.
std::string quoted(std::string_view name) { return "« " + printable(name, 40) + " »"; }

// What a header cell says its column holds.
struct Column {
  enum class Kind { Quantity, Regime, Ku, Own, Carried } kind = Kind::Carried;
  Field field = Field::P;
  int power = 0;        // of the unit in the header, for a quantity
  std::string name;     // the header's text, trimmed
  std::string problem;  // a refused unit
};

// Splits a header cell into a name and a unit in brackets, then looks the folded name up. "P (kW)"
// has its bracket at index 2, which gives the name "P" and the unit "kW"; "Cos φ" folds to "cosφ"
// and names the field K. A name found in none of the lists leaves the column Carried.
Column classify(std::string_view cell) {
  Column column;
  const std::string_view text = trimmed(cell);
  column.name = std::string(text);
  std::string_view name = text, unit;
  if (!text.empty() && (text.back() == ')' || text.back() == ']')) {
    // The last opening bracket of the same shape is sought, so brackets earlier in the name stay
    // in the name. Without an opening one the whole text is the name and the unit stays empty.
    const std::size_t open = text.rfind(text.back() == ')' ? '(' : '[');
    if (open != std::string_view::npos) {
      name = trimmed(text.substr(0, open));
      unit = trimmed(text.substr(open + 1, text.size() - open - 2));
    }
  }
  const std::string n = folded(name);
  struct Alias {
    const char* name;
    Field field;
  };
  static constexpr Alias kAliases[] = {
      {"p", Field::P},      {"q", Field::Q},         {"s", Field::S},
      {"phi", Field::PHI},  {"\u03c6", Field::PHI},  {"k", Field::K},
      {"cosphi", Field::K}, {"cos\u03c6", Field::K}, {"cos", Field::K},
      {"sin", Field::SIN},  {"sinphi", Field::SIN},  {"sin\u03c6", Field::SIN},
      {"tan", Field::TAN},  {"tanphi", Field::TAN},  {"tan\u03c6", Field::TAN},
      {"i", Field::I},      {"v", Field::V},         {"u", Field::U}};
  // A known name with a refused unit is still returned as a quantity, with the problem attached.
  // The record thus counts as the header, and readHeader can report the unit instead of the record
  // being skipped as a title.
  for (const Alias& a : kAliases) {
    if (n != a.name) continue;
    column.kind = Column::Kind::Quantity;
    column.field = a.field;
    FieldText problem;
    column.power = unitPower(a.field, unit, problem);
    if (!problem.ok) column.problem = unitProblem(a.field, problem);
    return column;
  }
  // These two names count only without a unit; with one, the column is carried through like an
  // unknown one.
  if (unit.empty()) {
    if (n == "regime" || n == "r\u00e9gime") column.kind = Column::Kind::Regime;
    if (n == "ku") column.kind = Column::Kind::Ku;
  }
  // The program's own output columns, when an output file is read again.
  for (const char* own :
       {"status", "message", "qc", "c", "c_star", "c_delta", "qc_step", "qn", "k_c", "s_c", "i_c"})
    if (n == own) column.kind = Column::Kind::Own;
  return column;
}

// Serves both as the reader's header probe and as the test in runBatch that tells the header from
// the titles above it.
bool namesAQuantity(std::string_view cell) { return classify(cell).kind == Column::Kind::Quantity; }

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

// The sums and the capacitor bank are computed outside the window, so their overflow is worded
// here from the same kind of fault, passed through errorBoxText.
std::string overflowText() { return errorBoxText(FloatingPointFault(FaultKind::Overflow).what()); }

// What the header says.
struct Header {
  // Indexed like the cells of a record: readHeader adds one entry per header cell, skipped kinds
  // included, so column c describes field c of each data record.
  std::vector<Column> columns;
  // -1 while the header has no such column.
  int regimeColumn = -1, kuColumn = -1;
  std::vector<int> carried;  // the columns written through, in order
  NameSet names = 0;         // every quantity a column holds
};

// Reads the header record; on a problem returns its text.
std::string readHeader(const CsvReader& reader, Header& header) {
  // Empty cells at the end of the header are dropped, so the column count that data records are
  // held to is that of the last named column.
  std::size_t count = reader.count();
  while (count > 0 && trimmed(reader.field(count - 1)).empty()) --count;  // empty trailing
  const std::string at = "ligne " + std::to_string(reader.line());
  for (std::size_t c = 0; c < count; ++c) {
    Column column = classify(reader.field(c));
    const int index = static_cast<int>(c);
    switch (column.kind) {
      case Column::Kind::Quantity:
        if (!column.problem.empty())
          return at + ", colonne " + quoted(column.name) + " : " + column.problem;
        // Two spellings of one quantity clash here, such as "phi" and "φ", which share the same
        // bit. Different forms of the power factor, or V beside U, have their own bits and may
        // share a header; each row then chooses by the cells it fills.
        if (header.names & bit(column.field))
          return at + " : colonne " + quoted(nameOf(column.field)) + " en double dans l'en-tête";
        header.names |= bit(column.field);
        break;
      case Column::Kind::Regime:
        if (header.regimeColumn >= 0) return at + " : colonne « regime » en double dans l'en-tête";
        header.regimeColumn = index;
        break;
      case Column::Kind::Ku:
        if (header.kuColumn >= 0) return at + " : colonne « ku » en double dans l'en-tête";
        header.kuColumn = index;
        break;
      case Column::Kind::Own:
        break;
      case Column::Kind::Carried:
        header.carried.push_back(index);
        break;
    }
    header.columns.push_back(std::move(column));
  }
  // At least one configuration must be possible from the header's quantities.
  const NameSet n = header.names;
  // A configuration asks for a power factor or a voltage without fixing its form, so one column of
  // the group is enough.
  const bool anyFactor = n & (bit(Field::PHI) | bit(Field::K) | bit(Field::SIN) | bit(Field::TAN));
  const bool anyVoltage = n & (bit(Field::V) | bit(Field::U));
  // A configuration is possible when each quantity it needs has a column; those it does not need
  // are ignored. This check spares the user a file in which no row could succeed.
  for (int c = 0; c < kConfigurationCount; ++c) {
    const KnownQuantities k = HeadlessWindow::known(c);
    if ((!k.p || (n & bit(Field::P))) && (!k.q || (n & bit(Field::Q))) &&
        (!k.s || (n & bit(Field::S))) && (!k.k || anyFactor) && (!k.i || (n & bit(Field::I))) &&
        (!k.v || anyVoltage))
      return {};
  }
  return at +
         " : les colonnes de l'en-tête ne forment aucune configuration ; ensembles acceptés (" +
         formNames() + ") :\n" + acceptedSets();
}

// The accepted sets on one line, for a row's message.
std::string acceptedSetsInline() {
  std::string sets = acceptedSets(), out;
  std::size_t start = 0;
  while (start < sets.size()) {
    std::size_t end = sets.find('\n', start);
    // The last line may have no line end; it then runs to the end of the text.
    if (end == std::string::npos) end = sets.size();
    std::string_view set = trimmed(std::string_view(sets).substr(start, end - start));
    if (!out.empty()) out += ", ";
    out += set;
    start = end + 1;
  }
  return out;
}

// The output columns after the quantities, with a correction.
std::vector<const char*> bankColumns(const Purchase& purchase, bool engineering = false) {
  // The names must keep the order and the conditions of writeBank, which fills these columns.
  // Without a step or a rated voltage there are 4 + 3 = 7 of them, with both there are 9.
  // Engineering units change names, never the count, which is why RowRunner can count them without
  // that flag.
  std::vector<const char*> names = {"Qc", "C", "C_star", "C_delta"};
  if (engineering) names = {"Qc (kvar)", "C (\u00b5F)", "C_star (\u00b5F)", "C_delta (\u00b5F)"};
  if (purchase.step) names.push_back(engineering ? "Qc_step (kvar)" : "Qc_step");
  if (purchase.ratedVoltage) names.push_back(engineering ? "Qn (kvar)" : "Qn");
  names.push_back("k_c");
  names.push_back(engineering ? "S_c (kVA)" : "S_c");
  names.push_back("I_c");
  return names;
}

// The output's names of the quantities, with their unit in engineering units.
constexpr std::array<const char*, kFieldCount> kEngineeringNames = {
    "P (kW)", "Q (kvar)", "S (kVA)", "phi", "k", "sin", "tan", "I", "V", "U"};

// The sums of the total row.
struct Totals {
  // Each ok row adds its powers times its own ku; ks is applied once, in writeTotal.
  double P = 0, Q = 0;
  // Refused rows and error rows both count as other; blank records count as neither.
  long okRows = 0, otherRows = 0;
  long firstOther = 0;  // the line of the first row left out
  // The supply voltage, while every ok row gives the same.
  bool haveVoltage = false, sameVoltage = true, singlePhase = false;
  double voltage = 0;     // V in single-phase, U in three-phase
  std::string noVoltage;  // why there is no current
};

// Turns records into output rows with one window reused from row to row. writeHeader comes first,
// then run for each record, then writeTotal if asked for. Every row has the same layout as the
// header: carried columns, quantities, bank columns if there is a correction, status, message. Any
// path that ends a row early has to fill the same number of cells.
class RowRunner {
 public:
  // The header and the options are kept by reference: they must outlive the runner, and the
  // header's columns must be final, since texts_ takes its size from them.
  RowRunner(const Header& header, const BatchOptions& options, char separator)
      : header_(header), options_(options), separator_(separator) {
    window_.setDecimalSeparator(separator);
    // Values behind the texts, for the bank and the sums only: recording costs time.
    window_.setRecordValues(options.correction.has_value() || options.total || options.engineering);
    texts_.resize(header.columns.size());
    // Stays 0 without a correction, so that emptyResults then adds no bank cells.
    if (options.correction) bankColumns_ = bankColumns(options.purchase).size();
  }

  void writeHeader(CsvWriter& csv) const {
    for (int c : header_.carried) csv.field(header_.columns[static_cast<std::size_t>(c)].name);
    for (const char* name : options_.engineering ? kEngineeringNames : kNames) csv.field(name);
    if (options_.correction)
      for (const char* name : bankColumns(options_.purchase, options_.engineering)) csv.field(name);
    csv.field("status");
    csv.field("message");
    csv.endRecord();
  }

  // A record of empty cells only (a blank row of a spreadsheet, ";;;;"): no row.
  static bool blank(const CsvReader& reader) {
    // These records are not blank even if their cells look empty: they must reach calculateRow and
    // become error rows.
    if (reader.unterminatedQuote() || reader.tooLong()) return false;
    for (std::size_t c = 0; c < reader.count(); ++c)
      if (!trimmed(reader.field(c)).empty()) return false;
    return true;
  }

  // Calculates one record and writes its output row. Returns true for an ok row.
  bool run(const CsvReader& reader, CsvWriter& csv) {
    // Set before anything else, as the messages and the totals take the line number from it.
    line_ = reader.line();
    // The regime is not known yet. Rows that end in rowError keep it empty; calculateRow sets it
    // once the calculation has been made.
    csv.setRow(line_, {});
    const bool ok = calculateRow(reader, csv);
    if (ok) {
      ++totals_.okRows;
    } else {
      // The count is compared before it grows, so only the first row left out gives its line.
      if (totals_.otherRows++ == 0) totals_.firstOther = line_;
    }
    return ok;
  }

  // Calculates the total as one more row: the summed P and Q, with the common voltage if there is
  // one, go through the window, which derives the other quantities. A problem here shows in the
  // row's message only and does not change the exit status.
  void writeTotal(CsvWriter& csv) {
    const Totals& t = totals_;
    csv.setRow(0, {});
    // The label needs a carried column to stand in; without one, only the status cell marks the
    // row. The loop starts at 1 because the label has filled the first carried cell.
    if (!header_.carried.empty()) csv.field("Total");
    for (std::size_t c = 1; c < header_.carried.size(); ++c) csv.field("");
    std::string message = std::to_string(t.okRows) + " ligne(s) ok";
    if (t.otherRows != 0)
      message += ", " + std::to_string(t.otherRows) +
                 " ligne(s) non ok laissée(s) de côté (la "
                 "première : ligne " +
                 std::to_string(t.firstOther) + ")";
    message += ", ks = " + formatNumber(options_.ks, separator_);
    // Without an ok row the sums are merely their initial zeros, so the cells are left empty
    // rather than showing a load of 0.
    if (t.okRows == 0) {
      emptyResults(csv);
      csv.field("total");
      csv.field(message + " : aucun total");
      csv.endRecord();
      return;
    }
    // With P = 1000 at ku 0.8 and P = 500 at ku 1, the sum is 1300; a ks of 0.9 brings it to 1170.
    const double p = t.P * options_.ks, q = t.Q * options_.ks;
    if (!std::isfinite(p) || !std::isfinite(q)) {  // sums beyond the doubles
      emptyResults(csv);
      csv.field("total");
      csv.field(message + " : " + overflowText());
      csv.endRecord();
      return;
    }
    // The window takes text, so the sums are passed with enough digits to read back as the same
    // doubles; the display format could round them before the calculation.
    const std::string pText = exactText(p, separator_), qText = exactText(q, separator_);
    std::string vText;
    NameSet names = bit(Field::P) | bit(Field::Q);
    // One row without a voltage, or with a different one, is enough to leave the voltage out of
    // the total; P and Q are still summed and S and the power factor can still be found.
    const bool withVoltage = t.haveVoltage && t.sameVoltage;
    if (withVoltage) {
      vText = exactText(t.voltage, separator_);
      names |= bit(t.singlePhase ? Field::V : Field::U);
    } else {
      message += " ; I non calculé : " + t.noVoltage;
    }
    // Dereferenced without a test: this relies on select accepting P with Q, both alone and with V
    // or U.
    const Selection selection = *select(names);
    std::array<HeadlessWindow::Input, 3> inputs = {
        HeadlessWindow::Input{Field::P, pText}, HeadlessWindow::Input{Field::Q, qText},
        HeadlessWindow::Input{t.singlePhase ? Field::V : Field::U, vText}};
    HeadlessWindow::Request request;
    request.singlePhase = withVoltage && t.singlePhase;
    request.configuration = selection.configuration;
    request.factorForm = selection.factorForm;
    request.voltageForm = selection.voltageForm;
    // The third input is built in either case, but the span leaves it out when there is no common
    // voltage, its text being empty then.
    request.inputs = std::span(inputs.data(), withVoltage ? 3 : 2);
    const HeadlessWindow::Outcome outcome = window_.calculate(request);
    if (withVoltage) csv.setRow(0, t.singlePhase ? "mono" : "tri");
    // The sums as the window writes a result, not as typed.
    for (int f = 0; f < kFieldCount; ++f) {
      const auto field = static_cast<Field>(f);
      const std::optional<double> v = window_.value(field);
      // The fields given as inputs hold the long text of exactText, so after an ok calculation
      // they are formatted again from their values.
      const bool typed = field == Field::P || field == Field::Q ||
                         (withVoltage && field == (t.singlePhase ? Field::V : Field::U));
      if (typed && v && outcome == HeadlessWindow::Outcome::Ok)
        csv.field(formatNumber(*v * scale(field), separator_));
      else
        quantityField(csv, field);
    }
    std::string bankProblem;
    if (options_.correction)
      writeBank(csv, outcome == HeadlessWindow::Outcome::Ok, request.singlePhase, bankProblem);
    csv.field("total");
    if (outcome != HeadlessWindow::Outcome::Ok)
      message += " : " + window_.boxes().front().text;
    else if (!bankProblem.empty())
      message += " : " + bankProblem;
    csv.field(message);
    csv.endRecord();
  }

 private:
  std::string at() const { return "ligne " + std::to_string(line_); }
  std::string at(std::size_t column) const {
    return at() + ", colonne " + quoted(header_.columns[column].name);
  }

  // Checks the record's shape, then the regime, ku, the set of quantities and the texts, and only
  // then calculates. All refusals through rowError come before the first cell is written, because
  // rowError writes a complete record itself.
  bool calculateRow(const CsvReader& reader, CsvWriter& csv) {
    // An open quote first: it took the rest of the input into the record.
    if (reader.unterminatedQuote()) return rowError(reader, csv, at() + " : guillemet non fermé");
    if (reader.tooLong())
      return rowError(reader, csv, at() + " : ligne trop longue (plus d'un Mio)");
    const std::size_t columns = header_.columns.size();
    // Too few cells is an error, since a value may have shifted column. Extra cells are accepted
    // if they are blank: under a header of 4 columns, "a;b;c;d;;" passes and "a;b;c" does not.
    bool ragged = reader.count() < columns;
    for (std::size_t c = columns; c < reader.count() && !ragged; ++c)
      ragged = !trimmed(reader.field(c)).empty();
    if (ragged)
      return rowError(reader, csv,
                      at() + " : " + std::to_string(reader.count()) + " champ(s) au lieu de " +
                          std::to_string(columns));

    // An empty regime cell, or no regime column, keeps the regime of the options.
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
        // Written as a negated range so that a NaN, which fails every comparison, is refused too.
        if (!v || !(*v > 0 && *v <= 1))
          return rowError(reader, csv,
                          at(c) + " : ku attend un facteur 0 < ku <= 1, pas " + quoted(text));
        // Weighs the row in the totals only; the row's own results are calculated without it.
        ku = *v;
      }
    }

    // The row's configuration: its non-empty quantity cells.
    NameSet names = 0;
    // A blank quantity cell means "not given", so rows of one file can use different sets: under
    // P, Q and S, one row may fill P and Q and the next P and S.
    for (std::size_t c = 0; c < columns; ++c)
      if (header_.columns[c].kind == Column::Kind::Quantity && !trimmed(reader.field(c)).empty())
        names |= bit(header_.columns[c].field);
    // Neighbouring rows usually fill the same cells, so the last selection is reused while the set
    // stays the same. An empty selection is looked up again.
    if (names != lastNames_ || !lastSelection_) {
      lastNames_ = names;
      lastSelection_ = select(names);
    }
    if (!lastSelection_) {
      std::string given;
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

    // inputs_ and inputColumn_ are filled in step, so an input's index also gives its column for
    // error messages. They cannot overflow, as the header holds each quantity at most once.
    inputCount_ = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      const Column& column = header_.columns[c];
      if (column.kind != Column::Kind::Quantity || !(names & bit(column.field))) continue;
      // Tested per row, not in readHeader, because the regime may change from one row to the next.
      if (column.field == Field::U && singlePhase)
        return rowError(reader, csv, at(c) + " : U n'existe pas en monophasé (donner V)");
      // Writes the cell's text as the window expects it, with the decimal separator in use and the
      // power of the header's unit taken into account.
      const FieldText t =
          toFieldText(column.field, reader.field(c), separator_, texts_[c], column.power);
      if (!t.ok) return rowError(reader, csv, at(c) + " : " + unitProblem(column.field, t));
      inputs_[inputCount_] = {column.field, texts_[c]};
      inputColumn_[inputCount_++] = c;
    }

    HeadlessWindow::Request request;
    request.singlePhase = singlePhase;
    request.configuration = lastSelection_->configuration;
    request.factorForm = lastSelection_->factorForm;
    request.voltageForm = lastSelection_->voltageForm;
    request.inputs = std::span(inputs_.data(), inputCount_);
    const HeadlessWindow::Outcome outcome = window_.calculate(request);

    // Given again now that the regime is known.
    csv.setRow(line_, singlePhase ? "mono" : "tri");
    writeCarried(reader, csv);
    // Written for any outcome: after a refusal or an error the cells hold what the window shows at
    // that point.
    for (int f = 0; f < kFieldCount; ++f) quantityField(csv, static_cast<Field>(f));
    std::string bankProblem;
    if (options_.correction)
      writeBank(csv, outcome == HeadlessWindow::Outcome::Ok, singlePhase, bankProblem);
    switch (outcome) {
      case HeadlessWindow::Outcome::Ok:
        // The calculation succeeded but the bank overflowed. The quantities are already in the
        // row; it still counts as an error and stays out of the totals.
        if (!bankProblem.empty()) {
          csv.field("error");
          csv.field(at() + " : " + bankProblem);
          csv.endRecord();
          return false;
        }
        csv.field("ok");
        csv.field("");
        break;
      case HeadlessWindow::Outcome::Refused:
        csv.field("refused");
        csv.field(window_.boxes().front().text);
        break;
      case HeadlessWindow::Outcome::Error:
        csv.field("error");
        csv.field(locatedError(window_.boxes().front().text));
        break;
    }
    csv.endRecord();
    // Rows that are not ok must leave before addToTotals, which would otherwise sum them.
    if (outcome != HeadlessWindow::Outcome::Ok) return false;
    // The sums read the values back from the window's texts: only for a total row.
    if (options_.total) addToTotals(singlePhase, ku);
    return true;
  }

  // The window's error with the row's line, and the column whose text it quotes.
  std::string locatedError(const std::string& text) const {
    // An error that starts by quoting a text is matched with the inputs to find its column. In
    // "'abc' n'est pas" the closing quote is at index 4, so the value is the 3 characters after
    // the first quote. If two columns hold the same text, the first is named; without a match only
    // the line is given.
    if (text.starts_with('\'')) {
      const std::size_t close = text.find("' n'est pas");
      if (close != std::string::npos) {
        const std::string_view value = std::string_view(text).substr(1, close - 1);
        for (std::size_t i = 0; i < inputCount_; ++i)
          if (inputs_[i].text == value) return at(inputColumn_[i]) + " : " + printable(text, 200);
      }
    }
    return at() + " : " + printable(text, 200);
  }

  void addToTotals(bool singlePhase, double ku) {
    Totals& t = totals_;
    const std::optional<double> p = window_.value(Field::P), q = window_.value(Field::Q);
    t.P += p.value_or(0) * ku;
    t.Q += q.value_or(0) * ku;
    const std::optional<double> v = window_.value(singlePhase ? Field::V : Field::U);
    // Once the voltages have differed or one was missing, the first reason is kept. The test
    // stands after the sums so that P and Q go on adding up.
    if (!t.sameVoltage) return;
    if (!v) {
      t.sameVoltage = false;
      t.noVoltage = "la ligne " + std::to_string(line_) + " ne donne pas la tension";
    } else if (!t.haveVoltage) {
      t.haveVoltage = true;
      t.singlePhase = singlePhase;
      t.voltage = *v;
      firstVoltageLine_ = line_;
    } else if (t.singlePhase != singlePhase) {
      // V and U are different quantities, so a voltage from one regime cannot stand for a row of
      // the other, even with the same number.
      t.sameVoltage = false;
      t.noVoltage = "régimes différents (lignes " + std::to_string(firstVoltageLine_) + " et " +
                    std::to_string(line_) + ")";
    } else if (std::abs(*v - t.voltage) > 1e-9 * std::abs(t.voltage)) {
      // The tolerance is relative to the first voltage: for 400 V it is 4e-7 V, so 400.0000001
      // passes and 400.000001 does not. Comparing with the first row rather than the previous one
      // keeps small differences from adding up.
      t.sameVoltage = false;
      t.noVoltage = "tensions différentes (lignes " + std::to_string(firstVoltageLine_) + " et " +
                    std::to_string(line_) + ")";
    }
  }

  // In engineering units the powers go in k: their values, written by the window's rule.
  double scale(Field f) const {
    return options_.engineering && (f == Field::P || f == Field::Q || f == Field::S) ? 1e-3 : 1;
  }
  // Writes one quantity as the window shows it, or rescaled from its value in engineering units. A
  // power with no value falls back to the shown text.
  void quantityField(CsvWriter& csv, Field f) {
    if (scale(f) != 1)
      if (const std::optional<double> v = window_.value(f)) {
        csv.field(formatNumber(*v * scale(f), separator_));
        return;
      }
    csv.field(window_.shown(f));
  }

  void writeCarried(const CsvReader& reader, CsvWriter& csv) const {
    for (int c : header_.carried) {
      const auto i = static_cast<std::size_t>(c);
      // A record refused for having too few cells is written through here too; its absent cells
      // become empty ones.
      csv.field(i < reader.count() ? reader.field(i) : std::string_view());
    }
  }

  // Fills as many cells as a calculated row would, so that status and message stay under their
  // headings.
  void emptyResults(CsvWriter& csv) const {
    for (int f = 0; f < kFieldCount; ++f) csv.field("");
    for (std::size_t c = 0; c < bankColumns_; ++c) csv.field("");
  }

  // Writes the whole row and returns false, so calculateRow can return its result directly. No
  // field of the row may have been written before the call.
  bool rowError(const CsvReader& reader, CsvWriter& csv, const std::string& message) {
    writeCarried(reader, csv);
    emptyResults(csv);
    csv.field("error");
    csv.field(message);
    csv.endRecord();
    return false;
  }

  // Writes exactly bankColumns_ cells on each path. An overflow is returned through problem,
  // because the status and message cells come later and belong to the caller; when the calculation
  // itself failed, problem stays empty and the window's message is used.
  void writeBank(CsvWriter& csv, bool ok, bool singlePhase, std::string& problem) {
    const std::optional<double> p = window_.value(Field::P), q = window_.value(Field::Q);
    if (!ok || !p || !q) {
      for (std::size_t c = 0; c < bankColumns_; ++c) csv.field("");
      return;
    }
    const Load load{*p, *q, window_.value(Field::V), window_.value(Field::U), singlePhase};
    const Bank bank = correction(load, *options_.correction, options_.purchase);
    if (bank.overflow) {
      problem = overflowText();
      for (std::size_t c = 0; c < bankColumns_; ++c) csv.field("");
      return;
    }
    const double power = options_.engineering ? 1e-3 : 1;       // var, VA or k
    const double capacitance = options_.engineering ? 1e6 : 1;  // F or µF
    // A value the bank does not have gives an empty cell, not a zero.
    const auto number = [&](const std::optional<double>& v, double scale = 1) {
      csv.field(v ? formatNumber(*v * scale, separator_) : std::string());
    };
    number(bank.Qc, power);
    number(bank.C, capacitance);
    number(bank.Cstar, capacitance);
    number(bank.Cdelta, capacitance);
    // The same two conditions as in bankColumns; a difference would shift the cells after them.
    if (options_.purchase.step) number(bank.Qstep, power);
    if (options_.purchase.ratedVoltage) number(bank.Qrated, power);
    // The power factor and the current keep a scale of 1 in engineering units too, as their
    // headings carry no other unit.
    number(bank.kAfter);
    number(bank.Safter, power);
    number(bank.Iafter);
  }

  const Header& header_;
  const BatchOptions& options_;
  char separator_;
  std::size_t bankColumns_ = 0;
  HeadlessWindow window_;
  std::vector<std::string> texts_;  // per column, reused from row to row
  std::array<HeadlessWindow::Input, kFieldCount> inputs_{};
  std::array<std::size_t, kFieldCount> inputColumn_{};
  std::size_t inputCount_ = 0;
  // The set that lastSelection_ was chosen for; the two change together.
  NameSet lastNames_ = 0;
  std::optional<Selection> lastSelection_;
  long line_ = 0;
  // Kept for messages that name both lines when voltages or regimes differ.
  long firstVoltageLine_ = 0;
  Totals totals_;
};

void report(std::FILE* err, const std::string& message) {
  const std::string line = "ampelora-calc: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), err);
}

// The name "-" stands for standard input, which messages call by words rather than by the dash.
std::string inputName(const BatchOptions& options) {
  return options.name == "-" ? "l'entrée standard" : quoted(options.name);
}

}  // namespace

// Words an errno value in French for the messages of runBatch; a value outside the list keeps its
// number so that it can still be looked up.
std::string systemError(int error) {
  switch (error) {
    case ENOENT:
      return "fichier ou dossier inexistant";
    case EACCES:
    case EPERM:
      return "permission refusée";
    case EISDIR:
      return "c'est un dossier, pas un fichier";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case ENOSPC:
      return "plus de place sur le périphérique";
    case EDQUOT:
      return "quota de disque dépassé";
    case EPIPE:
      return "la sortie a été fermée (tube rompu)";
    case EBADF:
      return "sortie ou entrée fermée";
    case EIO:
      return "erreur d'entrée-sortie";
    case EFBIG:
      return "fichier trop gros";
    case ENAMETOOLONG:
      return "nom trop long";
    case ELOOP:
      return "trop de liens symboliques";
    case EMFILE:
    case ENFILE:
      return "trop de fichiers ouverts";
    case EROFS:
      return "système de fichiers en lecture seule";
    case ENXIO:
    case ENODEV:
      return "périphérique absent";
    default:
      return "erreur système n° " + std::to_string(error);
  }
}

// Returns 2 if no usable header is found, before any output is written; 1 if a row was not ok or
// reading or writing failed; 0 otherwise. Rows are written as they are calculated, so a late
// failure leaves the earlier ones in the output.
int runBatch(std::FILE* in, std::FILE* out, std::FILE* err, const BatchOptions& options) {
  CsvReader reader(in, options.readerBuffer);
  reader.setHeaderProbe(namesAQuantity);
  reader.setRecordLimit(kHeaderLimit, true);
  Output output(out, std::size_t{1} << 16);
  // What is written goes out before the reader waits for more input.
  reader.setWaitHook([&output] { output.flush(); });

  // To be called once next() has returned false, which means either the end of the input or a
  // failure. Reports the failure if there is one and tells the caller so.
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
      // Only one message is given: a missing header is reported only when the input itself was
      // read without a problem.
      if (!inputProblem())
        report(err, inputName(options) + " : aucune ligne d'en-tête ne nomme une grandeur (" +
                        allNames() + ")");
      return 2;
    }
    // Tested before the cells are looked at: a quote left open above the header has swallowed what
    // follows, so skipping that record as a title would lose the header with it.
    if (reader.unterminatedQuote() || reader.tooLong()) {
      report(err, "ligne " + std::to_string(reader.line()) +
                      (reader.unterminatedQuote() ? " : guillemet non fermé"
                                                  : " : ligne d'en-tête trop longue"));
      return 2;
    }
    bool naming = false;
    for (std::size_t c = 0; c < reader.count() && !naming; ++c)
      naming = namesAQuantity(reader.field(c));
    if (naming) break;
  }
  // Reads the record the loop stopped on, so it has to run before the next call to next().
  if (const std::string problem = readHeader(reader, header); !problem.empty()) {
    report(err, problem);
    return 2;
  }
  // From here on the records are data: the larger limit applies, and a record beyond it costs one
  // error row instead of ending the run.
  reader.setRecordLimit(kRecordLimit, false);

  // Decimal commas go with the semicolon, as a spreadsheet that exports ';' expects;
  // a tab-separated file takes the locale's.
  const char separator = reader.delimiter() == ';'    ? ','
                         : reader.delimiter() == '\t' ? options.localeSeparator
                                                      : '.';
  // The output keeps the input's delimiter, which is what the decimal separator was chosen to go
  // with: a comma beside ';', a point beside ','.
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
  // run stands on the left of && in the body so that it is called for each row; with allOk first,
  // the rows after the first bad one would be skipped. The loop also stops when the output fails,
  // as further rows would be lost.
  while (output.ok() && reader.next())
    if (!RowRunner::blank(reader)) allOk = runner.run(reader, csv) && allOk;
  // A read that failed midway ends the loop just like the end of the input, so it must be checked
  // here to show in the exit status.
  if (inputProblem()) allOk = false;
  // No total after a failed read or write: it would cover only part of the rows and still look
  // complete.
  if (options.total && output.ok() && !reader.notText() && !reader.failed()) runner.writeTotal(csv);
  // Rows may still be in the buffer, so a full disk or a closed pipe may show only at this last
  // flush; the exit status is decided after it.
  if (!output.flush()) {
    report(err, "erreur d'écriture de la sortie : " + systemError(output.error()));
    allOk = false;
  }
  return allOk ? 0 : 1;
}

// The fields not assigned here, such as readerBuffer and escapeControls, keep the values
// BatchOptions gives them.
BatchOptions batchOptions(const Options& options, char localeSeparator) {
  BatchOptions batch;
  batch.singlePhase = options.singlePhase;
  batch.correction = options.correction;
  batch.purchase = options.purchase;
  batch.localeSeparator = localeSeparator;
  batch.total = options.total;
  batch.ks = options.ks;
  batch.name = options.csvPath;
  batch.json = options.json;
  batch.engineering = options.engineering;
  return batch;
}

}  // namespace ampelora::cli
