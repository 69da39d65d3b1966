// SPDX-License-Identifier: GPL-3.0-or-later
#include "single.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/numtext.h"
#include "quantities.h"
#include "value_text.h"

namespace ampelora::cli {
namespace {

std::optional<Bank> bankOf(const HeadlessWindow& w, bool singlePhase,
                           const CorrectionTarget& target) {
  const std::optional<double> p = w.value(Field::P), q = w.value(Field::Q);
  if (!p || !q) return std::nullopt;
  return correction({*p, *q, w.value(Field::V), w.value(Field::U), singlePhase}, target);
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

std::string jsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  // Plain decimals between 1e-6 and 1e21, as JavaScript writes numbers; an exponent
  // beyond.
  const double magnitude = std::abs(value);
  const auto format = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)
                          ? std::chars_format::fixed
                          : std::chars_format::scientific;
  std::array<char, 400> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
  return ec == std::errc() ? std::string(buffer.data(), end) : "null";
}

std::string textReport(const HeadlessWindow& w, bool singlePhase, const std::optional<Bank>& bank,
                       const std::optional<CorrectionTarget>& target, char separator) {
  std::string out;
  for (int i = 0; i < kFieldCount; ++i) {
    const auto f = static_cast<Field>(i);
    if (!w.shown(f).empty()) line(out, nameOf(f), 3, w.shown(f), unitOf(f));
  }
  out += singlePhase ? "Régime : monophasé\n" : "Régime : triphasé\n";
  if (!bank || !target) return out;

  out += "Compensation vers k = " + formatNumber(target->k, separator) + " à " +
         formatNumber(target->frequency, separator) + " Hz :";
  out += bank->needed ? "\n" : " aucune batterie de condensateurs nécessaire.\n";
  const auto microfarads = [&](double farads) { return formatNumber(farads * 1e6, separator); };
  line(out, "Qc", 10, formatNumber(bank->Qc, separator), "var");
  if (bank->C) line(out, "C", 10, microfarads(*bank->C), "µF");
  if (bank->Cstar) line(out, "C étoile", 10, microfarads(*bank->Cstar), "µF par phase");
  if (bank->Cdelta) line(out, "C triangle", 10, microfarads(*bank->Cdelta), "µF par phase");
  if (bank->needed && !bank->C && !bank->Cstar && !bank->Cdelta)
    out += "(la capacité demande la tension : donner V ou U)\n";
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
      result.error = "argument « " + std::string(nameOf(v.field)) + "=" + std::string(v.text) +
                     " » : l'unité " + std::string(t.foreignUnit) + " ne convient pas à " +
                     nameOf(v.field);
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
  if (w.calculate(request) != HeadlessWindow::Outcome::Ok) {
    result.status = 1;
    result.error = w.boxes().front().text;
    return result;
  }

  std::optional<Bank> bank;
  if (options.correction) bank = bankOf(w, options.singlePhase, *options.correction);
  result.output = options.json
                      ? jsonReport(w, options.singlePhase, bank)
                      : textReport(w, options.singlePhase, bank, options.correction, separator);
  return result;
}

}  // namespace ampelora::cli
