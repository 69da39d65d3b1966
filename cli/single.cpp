// SPDX-License-Identifier: GPL-3.0-or-later
#include "single.h"

#include <array>
#include <charconv>
#include <cmath>

#include "calculator/failure.h"
#include "headless/json_writer.h"
#include "loadlist/bank_report.h"
#include "loadlist/output_columns.h"
#include "loadlist/printable.h"
#include "loadlist/quantities.h"
#include "loadlist/value_text.h"
#include "numbers/numtext.h"
#include "numbers/portable_std.h"

namespace ampelora::cli {

// Any outcome other than Refused is written as "error", so a caller must pass a calculation that
// has really failed. The regime is written in every case.
std::string jsonFailure(const Calculation& c, std::string_view message) {
  JsonWriter json;
  json.beginObject()
      .member(kStatusKey, c.outcome == Calculation::Outcome::Refused ? "refused" : "error")
      .member(kMessageKey, message)
      .member("regime", c.singlePhase ? "mono" : "tri");
  // Fields go out as texts, not numbers, since a refused or unreadable input may have no numeric
  // value; empty ones are left out.
  for (const Field f : kAllFields)
    if (!c.text(f).empty()) json.member(nameOf(f), c.text(f));
  return json.endObject().take() + "\n";
}

std::string jsonUsageError(const std::string& message) {
  return JsonWriter()
             .beginObject()
             .member(kStatusKey, "usage")
             .member(kMessageKey, message)
             .endObject()
             .take() +
         "\n";
}

std::string textReport(const Calculation& c, const std::optional<CorrectionTarget>& target,
                       char separator, const Purchase& purchase, bool engineering) {
  std::string out;
  // Lines follow the order of kAllFields, and a field with no text gets no line.
  for (const Field f : kAllFields) {
    if (c.text(f).empty()) continue;
    const std::optional<double> v = c.value(f);
    // Only the three powers are scaled: a P of 15000 is written as 15 with "k" put before its
    // unit. A power that has a text but no value falls through to the plain line.
    if (engineering && v && (f == Field::P || f == Field::Q || f == Field::S))
      reportLine(out, nameOf(f), 3, formatNumber(*v / 1000, separator),
                 std::string("k") + unitOf(f));
    else
      reportLine(out, nameOf(f), 3, c.text(f), unitOf(f));
  }
  out += c.singlePhase ? "Régime : monophasé\n" : "Régime : triphasé\n";
  // The bank section needs both the computed bank and the target it was computed for.
  if (c.bank && target) out += bankReport(*c.bank, *target, purchase, separator, engineering);
  return out;
}

std::string jsonReport(const Calculation& c) {
  JsonWriter json;
  json.beginObject().member("regime", c.singlePhase ? "mono" : "tri");
  // Numbers come from the values rather than the displayed texts, so the decimal separator plays
  // no part here. A field without a value has no member.
  for (const Field f : kAllFields)
    if (const std::optional<double> v = c.value(f)) json.member(nameOf(f), *v);
  if (c.bank)
    for (int column = 0; column < kBankColumnCount; ++column)
      if (const std::optional<double> v = bankValue(*c.bank, static_cast<BankColumn>(column)))
        json.member(kBankKeys[static_cast<std::size_t>(column)], *v);
  return json.endObject().take() + "\n";
}

// Converts the arguments, runs the calculation in a headless window, then picks the report. Each
// failure returns early with its own status, so the last step sees only a complete result.
SingleResult runSingle(const Options& options, char separator) {
  SingleResult result;
  HeadlessWindow w;
  w.setDecimalSeparator(separator);
  w.setRecordValues(true);

  // One slot per argument: texts[i], inputs[i] and options.values[i] describe the same argument,
  // which the search for an unreadable text relies on.
  std::vector<std::string> texts(options.values.size());
  std::vector<HeadlessWindow::Input> inputs;
  for (std::size_t i = 0; i < options.values.size(); ++i) {
    const Options::Value& v = options.values[i];
    const FieldText t = toFieldText(v.field, v.text, separator, texts[i]);
    // The first unit that belongs to another quantity, as in "15kVA" for P, ends the run as a
    // usage error before anything is calculated.
    if (!t.ok) {
      result.status = 2;
      result.error = "argument « " + std::string(nameOf(v.field)) + "=" + printable(v.text) +
                     " » : " + unitProblem(v.field, t);
      return result;
    }
    inputs.push_back({v.field, texts[i]});
  }

  std::optional<BankRequest> bankRequest;
  // Without a correction target no bank is requested.
  if (options.correction) bankRequest = BankRequest{*options.correction, options.purchase};
  const Calculation c =
      runCalculation(w, options.selection.request(options.singlePhase, inputs), true, bankRequest);
  if (!c.ok()) {
    result.status = 1;
    // This message stands when no argument can be matched to an unreadable field.
    result.error = c.message;
    // A text the window could not read: the first argument typed with that text is
    // named.
    if (c.unreadable)
      for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].text == c.text(*c.unreadable)) {
          // Quotes the argument as the user wrote it, prefix and unit included, not the converted
          // text used for the match.
          result.error = "argument « " + std::string(nameOf(inputs[i].field)) + "=" +
                         printable(options.values[i].text) + " » : " + printable(c.message, 200);
          break;
        }
    if (options.json) result.output = jsonFailure(c, result.error);
    return result;
  }
  // The calculation itself may succeed while the bank overflows; the whole run then counts as
  // failed.
  if (c.bank && c.bank->overflow) {
    result.status = 1;
    result.error = faultText(FaultKind::Overflow);
    if (options.json) {
      // The result is const, so a copy takes the Error outcome; its field texts still reach the
      // JSON object.
      Calculation failed = c;
      failed.outcome = Calculation::Outcome::Error;
      result.output = jsonFailure(failed, result.error);
    }
    return result;
  }
  result.output = options.json ? jsonReport(c)
                               : textReport(c, options.correction, separator, options.purchase,
                                            options.engineering);
  return result;
}

}  // namespace ampelora::cli
