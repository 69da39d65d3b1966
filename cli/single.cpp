// SPDX-License-Identifier: GPL-3.0-or-later
#include "single.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/failure.h"
#include "engine/numtext.h"
#include "engine/portable_std.h"
#include "loadlist/printable.h"
#include "loadlist/quantities.h"
#include "loadlist/value_text.h"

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
  std::string out = "{\"status\":";
  out += outcome == HeadlessWindow::Outcome::Refused ? "\"refused\"" : "\"error\"";
  out += ",\"message\":" + jsonString(message);
  out += singlePhase ? ",\"regime\":\"mono\"" : ",\"regime\":\"tri\"";
  for (int i = 0; i < kFieldCount; ++i) {
    const auto f = static_cast<Field>(i);
    if (!w.shown(f).empty())
      out.append(",\"").append(nameOf(f)).append("\":").append(jsonString(w.shown(f)));
  }
  return out + "}\n";
}

std::string jsonUsageError(const std::string& message) {
  return "{\"status\":\"usage\",\"message\":" + jsonString(message) + "}\n";
}

std::string jsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  // Plain decimals between 1e-6 and 1e21, as JavaScript writes numbers; an exponent
  // beyond.
  const double magnitude = std::abs(value);
  const auto format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)
                          ? portable::Shortest::Fixed
                          : portable::Shortest::Scientific;
  std::array<char, 400> buffer{};
  const auto [end, ec] =
      portable::toCharsShortest(buffer.data(), buffer.data() + buffer.size(), value, format);
  return ec == std::errc() ? std::string(buffer.data(), end) : "null";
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
  std::string out = "{\"regime\":";
  out += singlePhase ? "\"mono\"" : "\"tri\"";
  for (int i = 0; i < kFieldCount; ++i) {
    const auto f = static_cast<Field>(i);
    const std::optional<double> v = w.value(f);
    if (!v) continue;
    out.append(",\"").append(nameOf(f)).append("\":").append(jsonNumber(*v));
  }
  if (bank) {
    out.append(",\"Qc\":").append(jsonNumber(bank->Qc));
    if (bank->C) out.append(",\"C\":").append(jsonNumber(*bank->C));
    if (bank->Cstar) out.append(",\"C_star\":").append(jsonNumber(*bank->Cstar));
    if (bank->Cdelta) out.append(",\"C_delta\":").append(jsonNumber(*bank->Cdelta));
    if (bank->Qstep) out.append(",\"Qc_step\":").append(jsonNumber(*bank->Qstep));
    if (bank->Qrated) out.append(",\"Qn\":").append(jsonNumber(*bank->Qrated));
    if (bank->kAfter) out.append(",\"k_c\":").append(jsonNumber(*bank->kAfter));
    if (bank->Safter) out.append(",\"S_c\":").append(jsonNumber(*bank->Safter));
    if (bank->Iafter) out.append(",\"I_c\":").append(jsonNumber(*bank->Iafter));
  }
  out += "}\n";
  return out;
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
