// SPDX-License-Identifier: GPL-3.0-or-later
#include "single.h"

#include <array>
#include <charconv>
#include <cmath>

#include "calculator/failure.h"
#include "headless/json_writer.h"
#include "loadlist/output_columns.h"
#include "loadlist/printable.h"
#include "loadlist/quantities.h"
#include "loadlist/value_text.h"
#include "numbers/numtext.h"
#include "numbers/portable_std.h"

namespace ampelora::cli {
namespace {

std::optional<Bank> bankOf(const HeadlessWindow& w, bool singlePhase,
                           const CorrectionTarget& target, const Purchase& purchase) {
  const std::optional<double> p = w.value(Field::P), q = w.value(Field::Q);
  if (!p || !q) return std::nullopt;
  return correction({*p, *q, w.value(Field::V), w.value(Field::U), singlePhase}, target, purchase);
}

// A line "NAME = VALUE UNIT" with the names in a column `width` characters wide.
void line(std::string& out, std::string_view name, std::size_t width, std::string_view value,
          std::string_view unit) {
  std::size_t characters = 0;  // UTF-8: every byte but the continuation bytes
  for (char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  out.append(name);
  out.append(width > characters ? width - characters : 0, ' ');
  out.append(" = ").append(value);
  if (!unit.empty()) out.append(" ").append(unit);
  out += '\n';
}

}  // namespace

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
      line(out, nameOf(f), 3, formatNumber(*v / 1000, separator), std::string("k") + unitOf(f));
    else
      line(out, nameOf(f), 3, w.shown(f), unitOf(f));
  }
  // Powers of the bank in var and VA, or in kvar and kVA.
  const double k = engineering ? 1e-3 : 1;
  const std::string var = engineering ? "kvar" : "var", va = engineering ? "kVA" : "VA";
  out += singlePhase ? "Régime : monophasé\n" : "Régime : triphasé\n";
  if (!bank || !target) return out;

  out += "Compensation vers k = " + formatNumber(target->k, separator) + " à " +
         formatNumber(target->frequency, separator) + " Hz :";
  out += bank->needed ? "\n" : " aucune batterie de condensateurs nécessaire.\n";
  const auto microfarads = [&](double farads) { return formatNumber(farads * 1e6, separator); };
  line(out, "Qc", 10, formatNumber(bank->Qc * k, separator), var);
  if (bank->C) line(out, "C", 10, microfarads(*bank->C), "µF");
  if (bank->Cstar) line(out, "C étoile", 10, microfarads(*bank->Cstar), "µF par phase");
  if (bank->Cdelta) line(out, "C triangle", 10, microfarads(*bank->Cdelta), "µF par phase");
  if (bank->needed && !bank->C && !bank->Cstar && !bank->Cdelta)
    out += "(la capacité demande la tension : donner V ou U)\n";
  if (bank->Qrated)
    line(out, "Qn", 10, formatNumber(*bank->Qrated * k, separator),
         var + " sous " + formatNumber(*purchase.ratedVoltage, separator) + " V");
  if (bank->Qstep)
    line(out, "Qc gradins", 10, formatNumber(*bank->Qstep * k, separator),
         var + " (gradins de " + formatNumber(*purchase.step * k, separator) + " " + var + ")");
  if (bank->kAfter) line(out, "k après", 10, formatNumber(*bank->kAfter, separator), "");
  if (bank->Safter) line(out, "S après", 10, formatNumber(*bank->Safter * k, separator), va);
  if (bank->Iafter) line(out, "I après", 10, formatNumber(*bank->Iafter, separator), "A");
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
