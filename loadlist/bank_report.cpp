// SPDX-License-Identifier: GPL-3.0-or-later
#include "bank_report.h"

#include "numbers/numtext.h"

namespace ampelora::loadlist {

// Formats the result of a capacitor bank calculation as French text, one quantity to a line.
// bankReport writes a heading, then passes the values that are present through reportLine, which
// appends to the caller's string. Empty optionals in the bank drop their lines. With engineering,
// powers are scaled by 1e-3 and their unit text changes too, so factor and unit must stay in step.
void reportLine(std::string& out, std::string_view name, std::size_t width, std::string_view value,
                std::string_view unit) {
  std::size_t characters = 0;  // UTF-8: every byte but the continuation bytes
  // The top two bits of a continuation byte are 10. "C étoile" has 9 bytes but 8 characters, so at
  // width 10 it gets 2 spaces.
  for (char c : name) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  out.append(name);
  // The sizes are unsigned: without the test, a name longer than the column would wrap to a huge
  // padding.
  out.append(width > characters ? width - characters : 0, ' ');
  out.append(" = ").append(value);
  if (!unit.empty()) out.append(" ").append(unit);
  out += '\n';
}

std::string apparentPowerAfter(const Bank& bank, char separator, bool engineering) {
  if (!bank.Safter) return {};
  return formatNumber(*bank.Safter * (engineering ? 1e-3 : 1), separator) +
         (engineering ? " kVA" : " VA");
}

std::string bankReport(const Bank& bank, const CorrectionTarget& target, const Purchase& purchase,
                       char separator, bool engineering) {
  // Powers of the bank in var and VA, or in kvar and kVA.
  const double k = engineering ? 1e-3 : 1;
  const std::string var = engineering ? "kvar" : "var";
  std::string out = "Compensation vers k = " + formatNumber(target.k, separator) + " à " +
                    formatNumber(target.frequency, separator) + " Hz :";
  out += bank.needed ? "\n" : " aucune batterie de condensateurs nécessaire.\n";
  // Capacitances are scaled the same way with or without engineering: 4.7e-5 F is formatted from
  // 47.
  const auto microfarads = [&](double farads) { return formatNumber(farads * 1e6, separator); };
  reportLine(out, "Qc", 10, formatNumber(bank.Qc * k, separator), var);
  if (bank.C) reportLine(out, "C", 10, microfarads(*bank.C), "µF");
  if (bank.Cstar) reportLine(out, "C étoile", 10, microfarads(*bank.Cstar), "µF par phase");
  if (bank.Cdelta) reportLine(out, "C triangle", 10, microfarads(*bank.Cdelta), "µF par phase");
  // Tells the reader why a needed bank shows Qc but no capacitance line.
  if (bank.needed && !bank.C && !bank.Cstar && !bank.Cdelta)
    out += "(la capacité demande la tension : donner V ou U)\n";
  if (bank.Qrated && purchase.ratedVoltage)
    reportLine(out, "Qn", 10, formatNumber(*bank.Qrated * k, separator),
               var + " sous " + formatNumber(*purchase.ratedVoltage, separator) + " V");
  if (bank.Qstep && purchase.step)
    reportLine(
        out, "Qc gradins", 10, formatNumber(*bank.Qstep * k, separator),
        var + " (gradins de " + formatNumber(*purchase.step * k, separator) + " " + var + ")");
  if (bank.kAfter) reportLine(out, "k après", 10, formatNumber(*bank.kAfter, separator), "");
  if (bank.Safter)
    reportLine(out, "S après", 10, formatNumber(*bank.Safter * k, separator),
               engineering ? "kVA" : "VA");
  if (bank.Iafter) reportLine(out, "I après", 10, formatNumber(*bank.Iafter, separator), "A");
  return out;
}

}  // namespace ampelora::loadlist
