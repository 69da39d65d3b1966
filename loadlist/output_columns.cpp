// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_columns.h"

namespace ampelora::loadlist {

// Columns come out in the enumerators' order: a purchase with a step but no rated voltage gives
// eight, Qstep falling between Cdelta and kAfter, and one with both gives all nine.
std::vector<BankColumn> bankColumns(const Purchase& purchase) {
  std::vector<BankColumn> columns = {BankColumn::Qc, BankColumn::C, BankColumn::Cstar,
                                     BankColumn::Cdelta};
  if (purchase.step) columns.push_back(BankColumn::Qstep);
  if (purchase.ratedVoltage) columns.push_back(BankColumn::Qrated);
  columns.insert(columns.end(), {BankColumn::kAfter, BankColumn::Safter, BankColumn::Iafter});
  return columns;
}

std::optional<double> bankValue(const Bank& bank, BankColumn column, bool engineering) {
  const double power = engineering ? 1e-3 : 1;       // var, VA or k
  const double capacitance = engineering ? 1e6 : 1;  // F or µF
  // An absent value stays absent rather than becoming 0; a present one is multiplied, so 0.00005 F
  // gives 50 with `engineering`.
  const auto scaled = [](const std::optional<double>& v, double scale) -> std::optional<double> {
    if (!v) return std::nullopt;
    return *v * scale;
  };
  switch (column) {
    case BankColumn::Qc:
      return bank.Qc * power;
    case BankColumn::C:
      return scaled(bank.C, capacitance);
    case BankColumn::Cstar:
      return scaled(bank.Cstar, capacitance);
    case BankColumn::Cdelta:
      return scaled(bank.Cdelta, capacitance);
    case BankColumn::Qstep:
      return scaled(bank.Qstep, power);
    case BankColumn::Qrated:
      return scaled(bank.Qrated, power);
    // Not scaled, like Iafter below: k_c and I_c carry the same name in kBankKeys and
    // kBankEngineeringNames.
    case BankColumn::kAfter:
      return bank.kAfter;
    case BankColumn::Safter:
      return scaled(bank.Safter, power);
    case BankColumn::Iafter:
      return bank.Iafter;
  }
  // Reached only by a value outside the enumerators; with no default label above, a compiler can
  // warn when a new column lacks its case.
  return std::nullopt;
}

}  // namespace ampelora::loadlist
