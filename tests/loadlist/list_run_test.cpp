// SPDX-License-Identifier: GPL-3.0-or-later
// Batches end to end in memory: CSV in, CSV out, exit status and header errors.
#include "tests/loadlist/list_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace ampelora::loadlist {
namespace {

// Runs whole CSV batches through batch() and compares the exact output, so column order, number
// format, quoting and French messages are all fixed here. Exit status 0 means that every row was
// computed, 1 that at least one row was refused or in error while the others were still written,
// and 2 that the header was rejected with nothing on standard output. Without a correction target
// the output has the twelve columns of kHeader, whatever columns the input has.
const std::string kHeader = "P,Q,S,phi,k,sin,tan,I,V,U,status,message\n";

// Without a regime the row is three-phase: S = 5000 and I = 10 give V = 5000 / (3 * 10) =
// 166.66667 and U = 5000 / (1.7320508 * 10) = 288.67513. Refused and faulty values leave the row's
// inputs in place and the results empty.
TEST(Batch, WritesWhatTheWindowShowsForEachRow) {
  const BatchRun r = batch("P,Q,I\n3000,4000,10\n0,0,10\n3000,abc,10\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, kHeader +
                       "3000,4000,5000,53.130102,0.6,0.8,1.3333333,10,166.66667,288.67513,ok,\n"
                       "0,0,,,,,,10,,,refused,P et Q doivent être différents de 0 !\n"
                       "3000,abc,,,,,,10,,,error,\"ligne 4, colonne « Q » : 'abc' n'est pas une "
                       "valeur en virgule flottante correcte.\"\n");
  EXPECT_EQ(r.err, "");
}

TEST(Batch, AllRowsOkExitsWithZero) {
  const BatchRun r = batch("S,phi\n1000,30\n2kVA,60deg\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, kHeader +
                       "866.0254,500,1000,30,0.8660254,0.5,0.57735027,,,,ok,\n"
                       "1000,1732.0508,2000,60,0.5,0.8660254,1.7320508,,,,ok,\n")
      << "a bad row does not leave texts for the next: every row starts empty";
}

// The byte order mark, delimiter, line end and decimal comma of the input all return in the
// output, even though one cell uses a point. For S = 1875 and V = 230, single phase gives I = 1875
// / 230 = 8.1521739 and no U; the empty regime means three-phase, a third of that current.
TEST(Batch, ASemicolonFileGetsSemicolonsAndDecimalCommasBack) {
  const BatchRun r =
      batch("\xEF\xBB\xBFP;k;V;regime\r\n1,5kW;0,8;230;mono\r\n\"1500\";0.8;230;\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\xEF\xBB\xBFP;Q;S;phi;k;sin;tan;I;V;U;status;message\r\n"
            "1500;1125;1875;36,869898;0,8;0,6;0,75;8,1521739;230;;ok;\r\n"
            "1500;1125;1875;36,869898;0,8;0,6;0,75;2,7173913;230;398,37169;ok;\r\n");
}

TEST(Batch, BadRowsAreRowErrorsWithTheirLineAndTheBatchGoesOn) {
  const BatchRun r = batch(
      "P,k,U,regime\n1,2\n\n1,0.8,400,bi\n1,0.8,400,mono\n15kVA,0.8,400,\n"
      "\"1,5\",0.8,400,tri\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.out,
      "P,Q,S,phi,k,sin,tan,I,V,U,status,message\n"
      ",,,,,,,,,,error,ligne 2 : 2 champ(s) au lieu de 4\n"
      ",,,,,,,,,,error,\"ligne 4, colonne « regime » : régime « bi » inconnu (mono ou tri)\"\n"
      ",,,,,,,,,,error,\"ligne 5, colonne « U » : U n'existe pas en monophasé (donner V)\"\n"
      ",,,,,,,,,,error,\"ligne 6, colonne « P » : l'unité VA ne convient pas à P\"\n"
      "1.5,1.125,1.875,36.869898,0.8,0.6,0.75,0.0027063294,230.94011,400,ok,\n");
}

// k, sin and ku take no unit, so even a bare prefix such as "m" is an error and not a scale
// factor. In the last row ku = 0,9 is accepted; it has no output column of its own.
TEST(Batch, APrefixOnAPlainNumberIsARowErrorNamingItsCell) {
  const BatchRun r = batch("P;k;sin;ku\n1000;0,8m;;\n1000;;0,6k;\n1000;0,8;;0,9m\n1000;0,8;;0,9\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.out,
      "P;Q;S;phi;k;sin;tan;I;V;U;status;message\n"
      ";;;;;;;;;;error;ligne 2, colonne « k » : unité « m » inconnue pour k (k est sans "
      "unité)\n"
      ";;;;;;;;;;error;ligne 3, colonne « sin » : unité « k » inconnue pour sin (sin est sans "
      "unité)\n"
      ";;;;;;;;;;error;ligne 4, colonne « ku » : ku attend un facteur 0 < ku <= 1, pas « 0,9m "
      "»\n"
      "1000;750;1250;36,869898;0,8;0,6;0,75;;;;ok;\n");
}

TEST(Batch, AQuoteLeftOpenIsReportedOnItsLine) {
  const BatchRun r = batch("P,Q\n1,2\n\"3,4\n5,6\n");
  EXPECT_EQ(r.status, 1);
  // Cuts the header off and starts at the line break before the first row.
  EXPECT_EQ(r.out.substr(r.out.find("\n1,2,")),
            "\n1,2,2.236068,63.434949,0.4472136,0.89442719,2,,,,ok,\n"
            ",,,,,,,,,,error,ligne 3 : guillemet non fermé\n");
}

TEST(Batch, MessagesHoldingTheDelimiterAreQuoted) {
  const BatchRun r = batch("P,Q\n\"1,5\",x\"y\n");
  EXPECT_EQ(r.out,
            "P,Q,S,phi,k,sin,tan,I,V,U,status,message\n"
            "1.5,\"x\"\"y\",,,,,,,,,error,\"ligne 2, colonne « Q » : 'x\"\"y' n'est pas une "
            "valeur en virgule flottante correcte.\"\n");
}

// For the first row Qc = 100000 * (0.75 - 0.32868) = 42131.6, and C_star = Qc / (2 * pi * 50 * 400
// * 400) = 0.000838; C_delta is a third of it. The row with k = 0,99 is already above the target
// of 0.95, so Qc is 0 and k_c stays 0,99.
TEST(Batch, CorrectionColumnsFollowU) {
  BatchOptions options;
  options.correction = CorrectionTarget{0.95, 50};
  const BatchRun r = batch(
      "P;k;U;regime\n100kW;0,8;400V;\n100kW;0,8;0,4kV;tri\n100kW;0,99;400;\n"
      "1kW;0,8;400;mono\n0;0,8;400;\n",
      options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.out,
      "P;Q;S;phi;k;sin;tan;I;V;U;Qc;C;C_star;C_delta;k_c;S_c;I_c;status;message\n"
      "100000;75000;125000;36,869898;0,8;0,6;0,75;180,42196;230,94011;400;42131,589;;0,00083818134;"
      "0,00027939378;0,95;105263,16;151,93428;ok;\n"
      "100000;75000;125000;36,869898;0,8;0,6;0,75;180,42196;230,94011;400;42131,589;;0,00083818134;"
      "0,00027939378;0,95;105263,16;151,93428;ok;\n"
      "100000;14249,228;101010,1;8,1096145;0,99;0,14106736;0,14249228;145,79552;230,94011;400;0;;"
      "0;0;0,99;101010,1;145,79552;ok;\n"
      ";;;;;;;;;;;;;;;;;error;ligne 5, colonne « U » : U n'existe pas en monophasé (donner V)\n"
      "0;;;;0,8;;;;;400;;;;;;;;refused;P doit être différente de 0 W !\n");
}

class HeaderErrors : public ::testing::TestWithParam<std::string> {};

TEST_P(HeaderErrors, ExitWithTwoAndNoOutput) {
  const BatchRun r = batch(GetParam());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err, "");
}

// Covers empty input, blank lines only, unknown and repeated columns, too few quantities and units
// that do not suit their column. "P\n1\n" and "X,Y\n1,2\n" have a data row, which must not produce
// output either.
INSTANTIATE_TEST_SUITE_P(Headers, HeaderErrors,
                         ::testing::Values("", "\n\n", "P,X\n", "P,P,Q\n", "P,Q,regime,regime\n",
                                           "P\n1\n", "P (kVA),Q\n", "Q,k (V)\n", "P,k (m)\n",
                                           "X,Y\n1,2\n", "P,Q,ku,KU\n"));

// The first test's row in single phase: V = 5000 / 10 = 500 instead of 166.66667, and U stays
// empty.
TEST(Batch, TheRegimeOptionAppliesToRowsWithoutTheirOwn) {
  BatchOptions options;
  options.singlePhase = true;
  const BatchRun r = batch("P,Q,I\n3000,4000,10\n", options);
  EXPECT_EQ(r.out, kHeader + "3000,4000,5000,53.130102,0.6,0.8,1.3333333,10,500,,ok,\n");
}

}  // namespace
}  // namespace ampelora::loadlist
