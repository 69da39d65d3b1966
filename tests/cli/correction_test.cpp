// SPDX-License-Identifier: GPL-3.0-or-later
// Power-factor correction against cases worked by hand.
#include "headless/correction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ampelora {
namespace {

struct Case {
  const char* name;
  Load load;
  CorrectionTarget target;
  bool needed;
  double Qc;                // var
  double C, Cstar, Cdelta;  // µF; < 0: absent
};

class CorrectionTest : public ::testing::TestWithParam<Case> {};

void expectMicrofarads(const std::optional<double>& farads, double microfarads) {
  if (microfarads < 0) {
    EXPECT_FALSE(farads.has_value());
  } else {
    ASSERT_TRUE(farads.has_value());
    EXPECT_NEAR(*farads * 1e6, microfarads, 0.005 + microfarads * 1e-6);
  }
}

TEST_P(CorrectionTest, GivesTheBank) {
  const Case& c = GetParam();
  const Bank bank = correction(c.load, c.target);
  EXPECT_EQ(bank.needed, c.needed);
  EXPECT_NEAR(bank.Qc, c.Qc, 0.05);
  expectMicrofarads(bank.C, c.C);
  expectMicrofarads(bank.Cstar, c.Cstar);
  expectMicrofarads(bank.Cdelta, c.Cdelta);
}

// tan(acos 0.8) = 0.75, tan(acos 0.95) = 0.3286841, tan(acos 0.9) = 0.4843221.
// 100 kW at k = 0.8: Q = 75 kvar; to 0.95: Qc = 75000 - 32868.41 = 42131.59 var.
// Delta at 400 V, 50 Hz: 42131.59 / (3 x 2 pi 50 x 400^2) = 279.394 uF; star at
// 230.94 V: three times that, 838.181 uF.
const double kV400 = 400 / 1.7320508075688772;

INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectionTest,
    ::testing::Values(
        Case{"three_phase_400V",
             {100e3, 75e3, kV400, 400, false},
             {0.95, 50},
             true,
             42131.59,
             -1,
             838.181,
             279.394},
        // At 60 Hz the capacitances are 5/6 of those at 50 Hz.
        Case{"sixty_hertz",
             {100e3, 75e3, kV400, 400, false},
             {0.95, 60},
             true,
             42131.59,
             -1,
             698.484,
             232.828},
        // 1 kW at k = 0.8 on 230 V to 0.95: Qc = 421.3159 var, C = 421.3159 / (2 pi 50 x 230^2).
        Case{"single_phase",
             {1000, 750, 230, std::nullopt, true},
             {0.95, 50},
             true,
             421.3159,
             25.3514,
             -1,
             -1},
        // Without the voltage, the bank's power alone.
        Case{"no_voltage",
             {100e3, 75e3, std::nullopt, std::nullopt, false},
             {0.9, 50},
             true,
             75000 - 48432.21,
             -1,
             -1,
             -1},
        // To k = 1, all of Q.
        Case{"unity_target",
             {100e3, 75e3, std::nullopt, std::nullopt, false},
             {1, 50},
             true,
             75000,
             -1,
             -1,
             -1},
        // Already better than the target, capacitive, or no active power: no bank.
        Case{"meets_target", {100e3, 30e3, kV400, 400, false}, {0.95, 50}, false, 0, -1, 0, 0},
        Case{"exactly_at_target", {1000, 0, 230, std::nullopt, true}, {1, 50}, false, 0, 0, -1, -1},
        Case{"capacitive", {100e3, -75e3, kV400, 400, false}, {0.95, 50}, false, 0, -1, 0, 0},
        Case{"generator", {-100e3, 75e3, kV400, 400, false}, {0.95, 50}, false, 0, -1, 0, 0},
        Case{"no_active_power",
             {0, 75e3, 230, std::nullopt, true},
             {0.95, 50},
             false,
             0,
             0,
             -1,
             -1}),
    [](const auto& test) { return std::string(test.param.name); });

// The load once corrected by the bank bought: Q less the bank's power on the network,
// the vertical side of the corrected triangle, and S its hypotenuse with P.
TEST(Correction, TheReactivePowerLeftIsQLessTheBankBought) {
  struct After {
    const char* name;
    Load load;
    CorrectionTarget target;
    Purchase purchase;
    double Qafter;  // var
  };
  const Load load{100e3, 75e3, kV400, 400, false};
  for (const After& c : {
           After{"exact_bank", load, {0.95, 50}, {}, 75000 - 42131.59},
           After{"whole_steps", load, {0.95, 50}, {5000, std::nullopt}, 30000},
           // To k = 1 in steps of 50 kvar: 100 kvar bought, the load turns capacitive.
           After{"steps_overshoot", load, {1, 50}, {50000, std::nullopt}, -25000},
           // Rated for 440 V: 50 979.2 var needed there, 11 steps of 5 kvar, which give
           // 55 000 / 1.21 var at 400 V.
           After{"rated_voltage", load, {0.95, 50}, {5000, 440}, 75000 - 55000 / 1.21},
           After{"no_bank_needed", {100e3, 30e3, kV400, 400, false}, {0.95, 50}, {}, 30000},
           After{"capacitive", {100e3, -75e3, kV400, 400, false}, {0.95, 50}, {}, -75000},
       }) {
    SCOPED_TRACE(c.name);
    const Bank bank = correction(c.load, c.target, c.purchase);
    ASSERT_TRUE(bank.Qafter.has_value());
    EXPECT_NEAR(*bank.Qafter, c.Qafter, 0.01);
    ASSERT_TRUE(bank.Safter.has_value());
    EXPECT_NEAR(*bank.Safter, std::hypot(c.load.P, *bank.Qafter), 1e-6);
  }
  // P and Q both 0: no triangle, corrected or not.
  EXPECT_FALSE(correction({0, 0, 230, std::nullopt, true}, {0.95, 50}).Qafter.has_value());
}

}  // namespace
}  // namespace ampelora
