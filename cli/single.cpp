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

std::string jsonFailure(const HeadlessWindow& w, bool singlePhase, HeadlessWindow::Outcome outcome,
                        const std::string& message) {
  JsonWriter json;
  json.beginObject()
      .member(kStatusKey, outcome == HeadlessWindow::Outcome::Refused ? "refused" : "error")
      .member(kMessageKey, message)
      .member("regime", singlePhase ? "mono" : "tri");
  for (const Field f : kAllFields)
    if (!w.shown(f).empty()) json.member(nameOf(f), w.shown(f));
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

std::string textReport(const HeadlessWindow& w, bool singlePhase, const std::optional<Bank>& bank,
                       const std::optional<CorrectionTarget>& target, char separator,
                       const Purchase& purchase, bool engineering) {
  std::string out;
  for (int i = 0; i < kFieldCount; ++i) {
    const auto f = static_cast<Field>(i);
    if (w.shown(f).empty()) continue;
    const std::optional<double> v = w.value(f);
    if (engineering && v && (f == Field::P || f == Field::Q || f == Field::S))
      reportLine(out, nameOf(f), 3, formatNumber(*v / 1000, separator),
                 std::string("k") + unitOf(f));
    else
      reportLine(out, nameOf(f), 3, w.shown(f), unitOf(f));
  }
  out += singlePhase ? "Régime : monophasé\n" : "Régime : triphasé\n";
  if (bank && target) out += bankReport(*bank, *target, purchase, separator, engineering);
  return out;
}

std::string jsonReport(const HeadlessWindow& w, bool singlePhase, const std::optional<Bank>& bank) {
  JsonWriter json;
  json.beginObject().member("regime", singlePhase ? "mono" : "tri");
  for (const Field f : kAllFields)
    if (const std::optional<double> v = w.value(f)) json.member(nameOf(f), *v);
  if (bank)
    for (int c = 0; c < kBankColumnCount; ++c)
      if (const std::optional<double> v = bankValue(*bank, static_cast<BankColumn>(c)))
        json.member(kBankKeys[static_cast<std::size_t>(c)], *v);
  return json.endObject().take() + "\n";
}

SingleResult runSingle(const Options& options, char separator) {
  SingleResult result;
  HeadlessWindow w;
  w.setDecimalSeparator(separator);
  w.setRecordValues(true);

  std::vector<std::string> texts(options.values.size());
  std::vector<HeadlessWindow::Input> inputs;
  for (std::size_t i = 0; i < options.values.size(); ++i) {
    const Options::Value& v = options.values[i];
    const FieldText t = toFieldText(v.field, v.text, separator, texts[i]);
    if (!t.ok) {
      result.status = 2;
      result.error = "argument « " + std::string(nameOf(v.field)) + "=" + printable(v.text) +
                     " » : " + unitProblem(v.field, t);
      return result;
    }
    inputs.push_back({v.field, texts[i]});
  }

  HeadlessWindow::Request request;
  request.singlePhase = options.singlePhase;
  request.configuration = options.selection.configuration;
  request.factorForm = options.selection.factorForm;
  request.voltageForm = options.selection.voltageForm;
  request.inputs = inputs;
  const HeadlessWindow::Outcome outcome = w.calculate(request);
  if (outcome != HeadlessWindow::Outcome::Ok) {
    result.status = 1;
    result.error = w.boxes().front().text;
    // A text the window could not read: the first argument typed with that text is
    // named.
    if (w.failure() && w.failure()->unreadable)
      for (std::size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].text == w.shown(*w.failure()->unreadable)) {
          result.error = "argument « " + std::string(nameOf(inputs[i].field)) + "=" +
                         printable(options.values[i].text) + " » : " + printable(result.error, 200);
          break;
        }
    if (options.json) result.output = jsonFailure(w, options.singlePhase, outcome, result.error);
    return result;
  }

  std::optional<Bank> bank;
  if (options.correction)
    bank = bankOf(w, options.singlePhase, *options.correction, options.purchase);
  if (bank && bank->overflow) {
    result.status = 1;
    result.error = faultText(FaultKind::Overflow);
    if (options.json)
      result.output =
          jsonFailure(w, options.singlePhase, HeadlessWindow::Outcome::Error, result.error);
    return result;
  }
  result.output = options.json ? jsonReport(w, options.singlePhase, bank)
                               : textReport(w, options.singlePhase, bank, options.correction,
                                            separator, options.purchase, options.engineering);
  return result;
}

}  // namespace ampelora::cli
