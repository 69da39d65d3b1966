// SPDX-License-Identifier: GPL-3.0-or-later
// A calculation read as data: what failed and why (the field that could not be read,
// the fault), the texts the window shows with the values behind them, and the bank.
#include "headless/calculation.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace ampelora {
namespace {

using Outcome = Calculation::Outcome;

struct Case {
  const char* name;
  const char* p;  // (P, Q) typed in three-phase
  const char* q;
  Outcome outcome;
  std::optional<Field> unreadable;
  std::optional<FaultKind> fault;
  const char* message;
};

class Failures : public ::testing::TestWithParam<Case> {};

TEST_P(Failures, SayWhatFailedAsData) {
  const Case& k = GetParam();
  HeadlessWindow w;
  w.setRecordValues(true);
  const std::array<HeadlessWindow::Input, 2> inputs = {HeadlessWindow::Input{Field::P, k.p},
                                                       HeadlessWindow::Input{Field::Q, k.q}};
  HeadlessWindow::Request request;
  request.inputs = inputs;  // (P, Q): the menu's first configuration
  const Calculation c = runCalculation(w, request, true);
  EXPECT_EQ(c.outcome, k.outcome);
  EXPECT_EQ(c.unreadable, k.unreadable);
  EXPECT_EQ(c.fault, k.fault);
  EXPECT_EQ(c.message, k.message);
  // What the window shows, read once: the typed texts stay as typed.
  EXPECT_EQ(c.text(Field::P), k.p);
  EXPECT_EQ(c.text(Field::Q), k.q);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    ::testing::Values(
        Case{"ok", "3000", "4000", Outcome::Ok, std::nullopt, std::nullopt, ""},
        Case{"refused", "0", "0", Outcome::Refused, std::nullopt, std::nullopt,
             "P et Q doivent être différents de 0 !"},
        // The second field read is the one named, though its text quotes like the first.
        Case{"q_unreadable", "1", "x", Outcome::Error, Field::Q, std::nullopt,
             "'x' n'est pas une valeur en virgule flottante correcte."},
        Case{"p_unreadable", "1,5", "2", Outcome::Error, Field::P, std::nullopt,
             "'1,5' n'est pas une valeur en virgule flottante correcte."},
        Case{"overflow", "1e308", "1e308", Outcome::Error, std::nullopt, FaultKind::Overflow,
             "Débordement en virgule flottante."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Calculation, GivesTheValuesBehindTheTextsAndTheBankWhenAsked) {
  HeadlessWindow w;
  w.setRecordValues(true);
  const std::array<HeadlessWindow::Input, 2> inputs = {HeadlessWindow::Input{Field::P, "1000"},
                                                       HeadlessWindow::Input{Field::Q, "1000"}};
  HeadlessWindow::Request request;
  request.inputs = inputs;
  const Calculation plain = runCalculation(w, request);
  EXPECT_EQ(plain.text(Field::S), "1414.2136");
  EXPECT_FALSE(plain.value(Field::S));  // values not asked for
  EXPECT_FALSE(plain.bank);

  const Calculation c = runCalculation(w, request, true, BankRequest{{0.95, 50}, {}});
  ASSERT_TRUE(c.value(Field::S));
  EXPECT_EQ(*c.value(Field::S), 1414.2135623730951);  // not the 8-digit text
  EXPECT_EQ(*c.value(Field::P), 1000);
  ASSERT_TRUE(c.bank);
  // Qc = P (tan phi - tan phi_target) = 1000 (1 - sqrt(1 - 0.95^2) / 0.95)
  //    = 1000 (1 - 0.3122499 / 0.95) = 671.3159 var, by hand.
  EXPECT_NEAR(c.bank->Qc, 671.3159, 1e-4);
  EXPECT_FALSE(c.bank->C);  // no voltage
  // A refused calculation has no bank.
  const std::array<HeadlessWindow::Input, 2> zeros = {HeadlessWindow::Input{Field::P, "0"},
                                                      HeadlessWindow::Input{Field::Q, "0"}};
  request.inputs = zeros;
  EXPECT_FALSE(runCalculation(w, request, true, BankRequest{{0.95, 50}, {}}).bank);
}

}  // namespace
}  // namespace ampelora
