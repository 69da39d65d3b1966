// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_columns.h"

namespace ampelora::loadlist {

std::vector<const char*> bankColumns(const Purchase& purchase, bool engineering) {
  std::vector<const char*> names = {"Qc", "C", "C_star", "C_delta"};
  if (engineering) names = {"Qc (kvar)", "C (\u00b5F)", "C_star (\u00b5F)", "C_delta (\u00b5F)"};
  if (purchase.step) names.push_back(engineering ? "Qc_step (kvar)" : "Qc_step");
  if (purchase.ratedVoltage) names.push_back(engineering ? "Qn (kvar)" : "Qn");
  names.push_back("k_c");
  names.push_back(engineering ? "S_c (kVA)" : "S_c");
  names.push_back("I_c");
  return names;
}

}  // namespace ampelora::loadlist
