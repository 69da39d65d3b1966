// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the output's columns after the carried ones, which are also the JSON keys:
// the quantities (in engineering units with their unit), the capacitor bank's, and the
// status and message.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "headless/correction.h"
#include "quantities.h"

namespace ampelora::loadlist {

// The bank's columns, in output order.
enum class BankColumn { Qc, C, Cstar, Cdelta, Qstep, Qrated, kAfter, Safter, Iafter };
inline constexpr int kBankColumnCount = 9;

inline constexpr std::array<const char*, kBankColumnCount> kBankKeys = {
    "Qc", "C", "C_star", "C_delta", "Qc_step", "Qn", "k_c", "S_c", "I_c"};
inline constexpr std::array<const char*, kBankColumnCount> kBankEngineeringNames = {
    "Qc (kvar)",
    "C (\u00b5F)",
    "C_star (\u00b5F)",
    "C_delta (\u00b5F)",
    "Qc_step (kvar)",
    "Qn (kvar)",
    "k_c",
    "S_c (kVA)",
    "I_c"};

inline const char* keyOf(BankColumn c) { return kBankKeys[static_cast<std::size_t>(c)]; }

// The bank's columns of a purchase: Qc_step with a step, Qn with a rated voltage.
std::vector<BankColumn> bankColumns(const Purchase& purchase);

// A column's value in the bank, if it has one; in engineering units (kvar, kVA, µF) with
// `engineering`.
std::optional<double> bankValue(const Bank& bank, BankColumn column, bool engineering = false);

// The output's names of the quantities, with their unit in engineering units.
inline constexpr std::array<const char*, kFieldCount> kEngineeringNames = {
    "P (kW)", "Q (kvar)", "S (kVA)", "phi", "k", "sin", "tan", "I", "V", "U"};

inline constexpr const char* kStatusKey = "status";
inline constexpr const char* kMessageKey = "message";

}  // namespace ampelora::loadlist
