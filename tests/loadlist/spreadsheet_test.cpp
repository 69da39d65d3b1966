// SPDX-License-Identifier: GPL-3.0-or-later
// Batches of load lists as spreadsheets export them: encodings, title rows, label
// columns, header units, a configuration per row, the installation's total, and hostile
// input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "loadlist/csv_reader.h"
#include "loadlist/header.h"
#include "loadlist/text_encoding.h"
#include "tests/loadlist/list_run.h"

namespace ampelora::loadlist {
namespace {

// UTF-8 text in another encoding, and back.
std::string encode(const std::string& utf8, Encoding encoding) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int length = utf8Length(std::string_view(utf8).substr(i));
    const char32_t c = decodeUtf8(std::string_view(utf8).substr(i), length);
    i += static_cast<std::size_t>(length);
    if (encoding == Encoding::Windows1252) {
      out.push_back(static_cast<char>(toWindows1252(c)));
    } else if (encoding == Encoding::Utf16LE) {
      out.push_back(static_cast<char>(c & 0xFF));
      out.push_back(static_cast<char>(c >> 8));
    } else if (encoding == Encoding::Utf16BE) {
      out.push_back(static_cast<char>(c >> 8));
      out.push_back(static_cast<char>(c & 0xFF));
    } else {
      appendUtf8(c, out);
    }
  }
  return out;
}

std::string decode(const std::string& bytes, Encoding encoding) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(bytes[j]); };
    if (encoding == Encoding::Windows1252) {
      appendUtf8(fromWindows1252(byte(i++)), out);
    } else if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE) {
      const bool le = encoding == Encoding::Utf16LE;
      appendUtf8(le ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1), out);
      i += 2;
    } else {
      out.push_back(bytes[i++]);
    }
  }
  return out;
}

// A French export: BOM (but in Windows-1252), ';', CRLF (each line end in turn below), a
// title and an empty row above the header, quoted headers with units, label columns, empty trailing
// columns, a blank spreadsheet row, digit groups with a blank and a no-break space.
const std::string kFrenchExport =
    "\ufeffRelevé des charges – atelier 2;;;;;;;\r\n"
    ";;;;;;;\r\n"
    "\"Repère\";\"Désignation\";\"P (kW)\";\"cos phi\";\"U (V)\";\"Régime\";ku;;\r\n"
    "M1;\"Pompe; eau\";15;0,85;400;tri;0,75;;\r\n"
    "M2;Four;5,5;1;400;Triphasé;;;\r\n"
    ";;;;;;;;\r\n"
    "\r\n"
    "E1;Éclairage;1 200W;0,9;0,4kV;;;;\r\n"
    "C1;Chauffage;2\u00a0500 W;1;400;TRI;1;;\r\n";

const std::string kFrenchResult =
    "\ufeffRepère;Désignation;P;Q;S;phi;k;sin;tan;I;V;U;status;message\r\n"
    "M1;\"Pompe; eau\";15000;9296,1651;17647,059;31,788331;0,85;0,52678269;0,61974434;25,471336;"
    "230,94011;400;ok;\r\n"
    "M2;Four;5500;0;5500;0;1;0;0;7,9385662;230,94011;400;ok;\r\n"
    "E1;Éclairage;1200;581,18653;1333,3333;25,841933;0,9;0,43588989;0,4843221;1,9245008;"
    "230,94011;400;ok;\r\n"
    "C1;Chauffage;2500 ;0;2500;0;1;0;0;3,6084392;230,94011;400;ok;\r\n"
    // 15000 x 0,75 + 5500 + 1200 + 2500 = 20450 W; 9296,1651 x 0,75 + 581,18653 var.
    "Total;;20450;7553,3103;21800,344;20,271963;0,93805859;0,34647666;0,36935503;31,466086;"
    "230,94011;400;total;4 ligne(s) ok, ks = 1\r\n";

// Every line end of a text replaced by another.
std::string withLineEnd(std::string text, const std::string& end) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size())
    text.replace(at, 2, end);
  return text;
}

// The text's line breaks are all `end`.
bool onlyLineEnd(std::string text, const std::string& end) {
  for (std::size_t at = 0; (at = text.find(end, at)) != std::string::npos;)
    text.erase(at, end.size());
  return text.find_first_of("\r\n") == std::string::npos;
}

struct Export {
  const char* name;
  Encoding encoding;
  std::string lineEnd;
};

class FrenchExport : public ::testing::TestWithParam<Export> {};

TEST_P(FrenchExport, ReadsAndComesBackInTheSameEncodingDelimiterSeparatorAndLineEnds) {
  const Export& e = GetParam();
  std::string text = withLineEnd(kFrenchExport, e.lineEnd);
  std::string expected = withLineEnd(kFrenchResult, e.lineEnd);
  if (e.encoding == Encoding::Windows1252) {  // no byte order mark in that code page
    text.erase(0, 3);
    expected.erase(0, 3);
  }
  BatchOptions options;
  options.total = true;
  const BatchRun r = batch(encode(text, e.encoding), options);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(decode(r.out, e.encoding), expected);
  if (e.encoding == Encoding::Utf16LE) {
    EXPECT_TRUE(r.out.starts_with("\xFF\xFE"));
  }
  if (e.encoding == Encoding::Utf16BE) {
    EXPECT_TRUE(r.out.starts_with("\xFE\xFF"));
  }

  // The output reads again, in the same encoding and line ends: the program's own
  // columns are left aside, the labels carried again.
  const BatchRun again = batch(r.out);
  const std::string header = expected.substr(0, expected.find(e.lineEnd) + e.lineEnd.size());
  const std::string back = decode(again.out, e.encoding);
  EXPECT_TRUE(back.starts_with(header)) << back;
  EXPECT_TRUE(onlyLineEnd(back, e.lineEnd)) << back;
}

INSTANTIATE_TEST_SUITE_P(Encodings, FrenchExport,
                         ::testing::Values(Export{"utf8_crlf", Encoding::Utf8, "\r\n"},
                                           Export{"utf8_lf", Encoding::Utf8, "\n"},
                                           Export{"utf8_cr", Encoding::Utf8, "\r"},
                                           Export{"windows1252_crlf", Encoding::Windows1252,
                                                  "\r\n"},
                                           Export{"windows1252_lf", Encoding::Windows1252, "\n"},
                                           Export{"utf16le_crlf", Encoding::Utf16LE, "\r\n"},
                                           Export{"utf16le_lf", Encoding::Utf16LE, "\n"},
                                           Export{"utf16be_crlf", Encoding::Utf16BE, "\r\n"}),
                         [](const auto& test) { return std::string(test.param.name); });

// The first record's line end is the output's, CSV only; CRLF when the input has none.
struct LineEndCase {
  const char* name;
  std::string csv;
  std::string output;
  bool json = false;
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEnds, AreTheFirstRecords) {
  BatchOptions options;
  options.json = GetParam().json;
  EXPECT_EQ(batch(GetParam().csv, options).out, GetParam().output);
}

const std::string kPQ = "P,Q,S,phi,k,sin,tan,I,V,U,status,message";
const std::string kPQRow = "3000,4000,5000,53.130102,0.6,0.8,1.3333333,,,,ok,";

INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(
        LineEndCase{"lf", "P,Q\n3000,4000\n", kPQ + "\n" + kPQRow + "\n"},
        LineEndCase{"crlf", "P,Q\r\n3000,4000\r\n", kPQ + "\r\n" + kPQRow + "\r\n"},
        LineEndCase{"cr", "P,Q\r3000,4000", kPQ + "\r" + kPQRow + "\r"},
        LineEndCase{"none", "P,Q", kPQ + "\r\n"},
        // A title row above the header is the first record.
        LineEndCase{"title_first", "Relevé\r\nP,Q\n3000,4000\n", kPQ + "\r\n" + kPQRow + "\r\n"},
        // A line break inside a quoted header cell is data, written quoted.
        LineEndCase{"inside_quotes", "\"a\r\nb\",P,Q\nx,3000,4000\n",
                    "\"a\r\nb\"," + kPQ + "\nx," + kPQRow + "\n"},
        LineEndCase{"json_stays_lf", "P,Q\r\n3000,4000\r\n",
                    "{\"line\":2,\"regime\":\"tri\",\"P\":3000,\"Q\":4000,\"S\":5000,"
                    "\"phi\":53.13010235415599,\"k\":0.6,\"sin\":0.8,\"tan\":1.3333333333333333,"
                    "\"status\":\"ok\",\"message\":\"\"}\n",
                    true}),
    [](const auto& test) { return std::string(test.param.name); });

// An output reads back as the same text: it never begins with the bytes of a byte order
// mark it does not have ("ÿþ" in Windows-1252 is UTF-16's FF FE, U+FEFF in UTF-8 without
// a mark is UTF-8's), which would change its encoding or its first cell; a first field
// that would goes in quotes.
struct MarkCase {
  const char* name;
  std::string csv;
  Encoding encoding;
  bool byteOrderMark;  // the output's own
  std::string cell;    // the output's first cell, as read back
  bool quoted;         // the output starts with a quote
};

class LookalikeMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(LookalikeMarks, AreQuotedSoThatTheOutputReadsBack) {
  const MarkCase& c = GetParam();
  const BatchRun r = batch(c.csv);
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(r.out.starts_with('"'), c.quoted) << r.out;

  std::FILE* in = fmemopen(const_cast<char*>(r.out.data()), r.out.size(), "rb");
  CsvReader reader(in);
  ASSERT_TRUE(reader.next());
  EXPECT_EQ(reader.field(0), c.cell);
  EXPECT_EQ(reader.encoding(), c.encoding);
  EXPECT_EQ(reader.byteOrderMark(), c.byteOrderMark);
  std::fclose(in);

  // Read again, the output's header comes back byte for byte.
  const BatchRun again = batch(r.out);
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(again.out.substr(0, again.out.find('\n')), r.out.substr(0, r.out.find('\n')));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LookalikeMarks,
    ::testing::Values(
        MarkCase{"windows1252_utf16le_mark", "\"\xFF\xFERep\xE8re\";P;Q\r\nM1;3000;4000\r\n",
                 Encoding::Windows1252, false, "\u00ff\u00feRep\u00e8re", true},
        MarkCase{"windows1252_utf16be_mark", "P;\xFE\xFFnom;Q\r\n3000;x;4000\r\n",
                 Encoding::Windows1252, false, "\u00fe\u00ffnom", true},
        // (An é in the rows keeps the output from reading as UTF-8, which the same bytes
        // would be without it.)
        MarkCase{"windows1252_utf8_mark", "Relev\xE9\r\n\xEF\xBB\xBFnom;P;Q\r\nx\xE9;3000;4000\r\n",
                 Encoding::Windows1252, false, "\u00ef\u00bb\u00bfnom", true},
        MarkCase{"utf8_without_a_mark", "Relev\u00e9\n\ufeffnom,P,Q\nx,3000,4000\n", Encoding::Utf8,
                 false, "\ufeffnom", true},
        // With a mark of its own first, or elsewhere than first, the text is as it was.
        MarkCase{"utf8_with_its_mark", "\ufeff\ufeffnom,P,Q\nx,3000,4000\n", Encoding::Utf8, true,
                 "\ufeffnom", false},
        MarkCase{"windows1252_not_first", "nom;\xFF\xFEx;P;Q\r\na;b;3000;4000\r\n",
                 Encoding::Windows1252, false, "nom", false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Spreadsheet, TabSeparatedFilesTakeTheLocalesSeparator) {
  BatchOptions options;
  options.localeSeparator = ',';
  const BatchRun r = batch("P\tk\n1,5\t0,8\n", options);
  EXPECT_EQ(r.out,
            "P\tQ\tS\tphi\tk\tsin\ttan\tI\tV\tU\tstatus\tmessage\n"
            "1,5\t1,125\t1,875\t36,869898\t0,8\t0,6\t0,75\t\t\t\tok\t\n");
}

// One line per row: its status and the fields that show it is the configuration meant.
struct MixedRow {
  const char* cells;
  const char* expected;  // the output row's start, or the start of its message
};

TEST(Spreadsheet, EachRowTakesTheConfigurationOfItsNonEmptyCells) {
  const MixedRow rows[] = {
      {"3000,4000,,,,,,,", "3000,4000,5000,53.130102,0.6,0.8,1.3333333,,,,ok,"},
      {"10kW,,,,0.8,,,400,", "10000,7500,12500,36.869898,0.8,0.6,0.75,18.042196,230.94011,400,ok,"},
      {",,,,0.8,10,230,,mono", "1840,1380,2300,36.869898,0.8,0.6,0.75,10,230,,ok,"},
      {",,2kVA,30,,,,,", "1732.0508,1000,2000,30,0.8660254,0.5,0.57735027,,,,ok,"},
      {",600,1000,,,5,,,mono", "800,600,1000,36.869898,0.8,0.6,0.75,5,200,,ok,"},
      {"1000,,2000,,,,230,,",
       "1000,1732.0508,2000,60,0.5,0.8660254,1.7320508,2.8985507,230,"
       "398.37169,ok,"},
      {"1000,,,30,0.8,,,,", ",,,,,,,,,,error,\"ligne 8 : les grandeurs données (P phi k)"},
      {"1000,,,,,,,,", ",,,,,,,,,,error,\"ligne 9 : les grandeurs données (P) ne forment"},
  };
  std::string csv = "P,Q,S,phi,k,I,V,U,regime\n";
  for (const MixedRow& row : rows) csv += std::string(row.cells) + "\n";
  const BatchRun r = batch(csv);
  EXPECT_EQ(r.status, 1);
  std::size_t at = r.out.find('\n') + 1;
  for (const MixedRow& row : rows) {
    const std::size_t end = r.out.find("\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = r.out.substr(at, end - at);
    EXPECT_TRUE(line.starts_with(row.expected)) << row.cells << "\n  gives " << line;
    at = end + 1;
  }
  EXPECT_NE(r.out.find("ensembles acceptés (k : phi, k, sin ou tan ; V : V ou U) : P Q, P S,"),
            std::string::npos);
}

// Header cells: names in any case, with a unit that scales the column, the power
// factor's other spellings, and what is carried through.
struct HeaderCase {
  std::string csv;
  std::string output;  // the whole output; empty for a header error (status 2)
};

class Headers : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(Headers, NameTheQuantityAndScaleTheColumn) {
  const BatchRun r = batch(GetParam().csv);
  const std::string expected = GetParam().output;
  if (expected.empty()) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
    return;
  }
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
}

const std::string kQuantities = "P,Q,S,phi,k,sin,tan,I,V,U,status,message\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Headers,
    ::testing::Values(
        HeaderCase{" p (kW) ; Q [kvar]\n1,5;1\n",
                   "P;Q;S;phi;k;sin;tan;I;V;U;status;message\n"
                   "1500;1000;1802,7756;33,690068;0,83205029;"
                   "0,5547002;0,66666667;;;;ok;\n"},
        HeaderCase{"S (MVA),\u03c6 (°),U (kV)\n0.002,0,0.4\n",
                   kQuantities + "2000,0,2000,0,1,0,0,2.8867513,230.94011,400,ok,\n"},
        HeaderCase{"S,phi (deg),I (mA)\n1000,0,500\n",
                   kQuantities + "1000,0,1000,0,1,0,0,0.5,666.66667,1154.7005,ok,\n"},
        HeaderCase{"P,cos \u03c6\n1,1\n", kQuantities + "1,0,1,0,1,0,0,,,,ok,\n"},
        HeaderCase{"P,cos\u03c6\n1,1\n", kQuantities + "1,0,1,0,1,0,0,,,,ok,\n"},
        HeaderCase{"P,COS PHI,Label\n1,1,x\n", "Label," + kQuantities + "x,1,0,1,0,1,0,0,,,,ok,\n"},
        HeaderCase{"P,\u03a6\n1,0\n", kQuantities + "1,0,1,0,1,0,0,,,,ok,\n"},
        // A cell's own unit wins over the header's.
        HeaderCase{"P (kW),Q (kvar)\n500W,1\n",
                   kQuantities + "500,1000,1118.034,63.434949,0.4472136,0.89442719,2,,,,ok,\n"},
        // The program's own columns are left aside; others are carried, in order.
        HeaderCase{"a,P,status,b,Q,message,C_delta\nx,1,ok,y,1,,\n",
                   "a,b," + kQuantities + "x,y,1,1,1.4142136,45,0.70710678,0.70710678,1,,,,ok,\n"},
        // Header errors name the column.
        HeaderCase{"P (kVA),Q\n", ""}, HeaderCase{"P (KW),Q\n", ""}, HeaderCase{"Q,k (V)\n", ""},
        HeaderCase{"Titre\n\nNotes,x\n", ""}));

TEST(Spreadsheet, HeaderErrorsNameTheColumnAndTheNearestUnit) {
  EXPECT_EQ(batch("P (KW),Q\n").err,
            "ampelora-calc: ligne 1, colonne « P (KW) » : unité « KW » inconnue pour P (kW ?)\n");
  EXPECT_EQ(batch("P,Q (kVA)\n").err,
            "ampelora-calc: ligne 1, colonne « Q (kVA) » : l'unité VA ne convient pas à Q\n");
}

// Totals against hand-worked cases.
TEST(Totals, SumPAndQTimesKuThenKs) {
  // 10 kW k 0,8 ku 0,75: 7500 W, 5625 var. 5 kW k 0,6: 5000 W, 6666,67 var. 4 kVA k 1
  // ku 0,5: 2000 W, 0 var. Sums x 0,9: P = 13050 W, Q = 11062,5 var; S = 17107,934 VA,
  // k = 0,76280397, I = S / (sqrt 3 x 400) = 24,693176 A.
  BatchOptions options;
  options.total = true;
  options.ks = 0.9;
  options.correction = CorrectionTarget{0.95, 50};
  const BatchRun r = batch(
      "Repère;P (kW);S (kVA);cos phi;U;ku\r\n"
      "L1;10;;0,8;400;0,75\r\nL2;5;;0,6;400;\r\nL3;;4;1;400;0,5\r\n",
      options);
  EXPECT_EQ(r.status, 0);
  const std::string total = r.out.substr(r.out.find("Total;"));
  // Qc = 11062,5 - 13050 tan(acos 0,95) = 6773,1724 var; C star = Qc / 3 / (2 pi 50 V^2).
  EXPECT_EQ(total,
            "Total;13050;11062,5;17107,934;40,287983;0,76280397;0,6466298;0,84770115;24,693176;"
            "230,94011;400;6773,1724;;0,00013474798;4,4915995E-5;0,95;13736,842;19,827424;"
            "total;3 ligne(s) ok, ks = 0,9\r\n");
}

TEST(Totals, RowsNotOkAreCountedAndLeftOut) {
  BatchOptions options;
  options.total = true;
  const BatchRun r = batch("P,k,U\n1000,0.8,400\n0,0.8,400\nx,1,400\n3000,1,400\n", options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.substr(r.out.find("\n4000,")),
            "\n4000,750,4069.7051,10.619655,0.98287219,0.18428854,0.1875,5.8741133,230.94011,400,"
            "total,\"2 ligne(s) ok, 2 ligne(s) non ok laissée(s) de côté (la première : ligne 3), "
            "ks = 1\"\n");
}

TEST(Totals, DifferentVoltagesGiveNoCurrent) {
  BatchOptions options;
  options.total = true;
  const BatchRun r = batch("P;Q;V;regime\n1000;0;230;mono\n2000;500;400;mono\n", options);
  EXPECT_EQ(r.out.substr(r.out.find("\n3000;")),
            "\n3000;500;3041,3813;9,4623222;0,98639392;0,16439899;0,16666667;;;;total;\"2 "
            "ligne(s) ok, ks = 1 ; I non calculé : tensions différentes (lignes 2 et 3)\"\n");
  const BatchRun regimes = batch("P;Q;V;regime\n1000;0;230;mono\n2000;500;230;tri\n", options);
  EXPECT_NE(regimes.out.find("I non calculé : régimes différents (lignes 2 et 3)"),
            std::string::npos);
  const BatchRun none = batch("P;Q\n0;0\n", options);
  EXPECT_NE(none.out.find(";total;0 ligne(s) ok, 1 ligne(s) non ok"), std::string::npos)
      << none.out;
}

TEST(Bank, SteppedAndRatedColumns) {
  // 100 kW, k 0,8, 400 V to 0,95: Qc = 42131,589 var. In 5 kvar steps: 45000 var, then
  // Q = 30000 var, k = 0,95782629, S = 104403,07 VA, I = 150,69284 A. Rated 440 V: Qn =
  // Qc x 1,21 = 50979,223 var, bought as 55000 var at 440 V, 45454,545 var at 400 V.
  BatchOptions options;
  options.correction = CorrectionTarget{0.95, 50};
  options.purchase.step = 5000;
  BatchRun r = batch("P,k,U\n100kW,0.8,400\n", options);
  EXPECT_EQ(r.out,
            "P,Q,S,phi,k,sin,tan,I,V,U,Qc,C,C_star,C_delta,Qc_step,k_c,S_c,I_c,status,message\n"
            "100000,75000,125000,36.869898,0.8,0.6,0.75,180.42196,230.94011,400,42131.589,,"
            "0.00083818134,0.00027939378,45000,0.95782629,104403.07,150.69284,ok,\n");
  options.purchase.ratedVoltage = 440;
  r = batch("P,k,U\n100kW,0.8,400\n", options);
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1),
            "100000,75000,125000,36.869898,0.8,0.6,0.75,180.42196,230.94011,400,42131.589,,"
            "0.00083818134,0.00027939378,55000,50979.223,0.95901771,104273.36,150.50563,ok,\n");
}

// The numbers are the values behind the window's 8-digit texts, as exact as the command
// line's JSON.
TEST(Spreadsheet, JsonLinesGiveAnObjectARow) {
  BatchOptions options;
  options.json = true;
  options.total = true;
  const BatchRun r = batch("Repère;P;Q\r\nM1;3000;4000\r\n\r\nM2;0;0\r\nM3;x;1\r\n", options);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "{\"line\":2,\"regime\":\"tri\",\"Repère\":\"M1\",\"P\":3000,\"Q\":4000,\"S\":5000,"
            "\"phi\":53.13010235415599,\"k\":0.6,\"sin\":0.8,\"tan\":1.3333333333333333,"
            "\"status\":\"ok\","
            "\"message\":\"\"}\n"
            "{\"line\":4,\"regime\":\"tri\",\"Repère\":\"M2\",\"P\":0,\"Q\":0,\"status\":"
            "\"refused\",\"message\":\"P et Q doivent être différents de 0 !\"}\n"
            "{\"line\":5,\"regime\":\"tri\",\"Repère\":\"M3\",\"P\":\"x\",\"Q\":1,\"status\":"
            "\"error\",\"message\":\"ligne 5, colonne « P » : 'x' n'est pas une valeur en virgule "
            "flottante correcte.\"}\n"
            "{\"Repère\":\"Total\",\"P\":3000,\"Q\":4000,\"S\":5000,\"phi\":53.13010235415599,"
            "\"k\":0.6,\"sin\":0.8,\"tan\":1.3333333333333333,\"status\":\"total\",\"message\":\"1 "
            "ligne(s) ok, 2 "
            "ligne(s) non ok laissée(s) de côté (la première : ligne 4), ks = 1 ; I non calculé : "
            "la ligne 2 ne donne pas la tension\"}\n");
}

TEST(Spreadsheet, EngineeringUnitsScaleThePowersAndCapacitancesAndReadBack) {
  // 15 kW, k 0,8, 400 V to 0,95: Qc = 6319,7384 var, in 2,5 kvar steps 7,5 kvar; then
  // Q = 3750 var, S = 15461,646 VA.
  BatchOptions options;
  options.engineering = true;
  options.correction = CorrectionTarget{0.95, 50};
  options.purchase.step = 2500;
  const BatchRun r = batch("Repère;P;k;U\nM1;15kW;0,8;400\nM2;x;1;400\n", options);
  EXPECT_EQ(r.out,
            "Repère;P (kW);Q (kvar);S (kVA);phi;k;sin;tan;I;V;U;Qc (kvar);C (µF);C_star (µF);"
            "C_delta (µF);Qc_step (kvar);k_c;S_c (kVA);I_c;status;message\n"
            "M1;15;11,25;18,75;36,869898;0,8;0,6;0,75;27,063294;230,94011;400;6,3197384;;125,7272;"
            "41,909067;7,5;0,9701425;15,461646;22,316964;ok;\n"
            "M2;x;;;;1;;;;;400;;;;;;;;;error;ligne 3, colonne « P » : 'x' n'est pas une valeur en "
            "virgule flottante correcte.\n");
  // Read again: its header is understood (the powers in k, the program's own columns
  // left aside), and a row given as P, k, U again calculates the same.
  const std::string again =
      "Repère;P (kW);Q (kvar);k;U;Qc (kvar);C (µF);status\nM1;15;;0,8;400;6,3;;ok\n";
  const BatchRun back = batch(again, options);
  EXPECT_EQ(back.status, 0) << back.out << back.err;
  EXPECT_NE(back.out.find("\nM1;15;11,25;18,75;"), std::string::npos) << back.out;
}

// Hostile input.
TEST(Robustness, AnOpenQuoteInTheHeaderStopsAtOnce) {
  std::string csv = "P,\"Q\n";
  for (int i = 0; i < 200000; ++i) csv += "1,2\n";
  const BatchRun r = batch(csv);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "ampelora-calc: ligne 1 : guillemet non fermé\n");
  EXPECT_EQ(r.out, "");
}

// A record of more fields than a spreadsheet has columns: memory, time and output stay
// bounded, as for a record of more bytes than the limit.
TEST(Robustness, ARowOfTooManyFieldsIsARowError) {
  const BatchRun r = batch("P;Q\r\n" + std::string(100000, ';') + "\r\n3000;4000\r\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "P;Q;S;phi;k;sin;tan;I;V;U;status;message\r\n"
            ";;;;;;;;;;error;ligne 2 : ligne trop large (plus de 16 384 champs)\r\n"
            "3000;4000;5000;53,130102;0,6;0,8;1,3333333;;;;ok;\r\n");
  EXPECT_EQ(r.err, "");
}

// The header's columns are carried into every row, the empty ones between named ones
// too: up to the field limit, beyond which the header is refused.
TEST(Robustness, AHeaderOfTooManyFieldsIsRefused) {
  const std::size_t limit = CsvReader::kFieldLimit;
  const auto list = [](std::size_t delimiters, const std::string& row) {
    std::string csv = "P" + std::string(delimiters, ';') + "Q\n";
    for (int i = 0; i < 50; ++i) csv += row;
    return csv;
  };
  BatchRun r = batch(list(20000, "x\n"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "ampelora-calc: ligne 1 : ligne d'en-tête trop large (plus de 16 384 champs)\n");
  EXPECT_EQ(r.out, "");
  r = batch(list(limit, "x\n"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "ampelora-calc: ligne 1 : ligne d'en-tête trop large (plus de 16 384 champs)\n");

  // Within the field limit, but every output row would repeat 16 382 empty columns: a
  // 1 MB list of short rows gave gigabytes.
  r = batch(list(limit - 1, "3000" + std::string(limit - 1, ';') + "4000\n"));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "ampelora-calc: ligne 1 : trop de colonnes à recopier (plus de 256)\n");
  EXPECT_EQ(r.out, "");

  // At the carried columns' limit: P, 256 empty columns carried, Q.
  const std::size_t carried = kCarriedLimit;
  r = batch(list(carried + 1, "3000" + std::string(carried + 1, ';') + "4000\n"));
  EXPECT_EQ(r.status, 0) << r.err;
  std::string expected = std::string(carried, ';') + "P;Q;S;phi;k;sin;tan;I;V;U;status;message\n";
  for (int i = 0; i < 50; ++i)
    expected += std::string(carried, ';') + "3000;4000;5000;53,130102;0,6;0,8;1,3333333;;;;ok;\n";
  EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes rather than " << expected.size();
  EXPECT_EQ(batch(list(carried + 2, "x\n")).err,
            "ampelora-calc: ligne 1 : trop de colonnes à recopier (plus de 256)\n");
}

TEST(Robustness, NoBankCapacitanceIsNanOrInfinite) {
  BatchOptions options;
  options.correction = CorrectionTarget{0.95, 50};
  const BatchRun r = batch("P,Q,V,regime\n1,-1,1e-200,mono\n1,1,1e-200,mono\n", options);
  const std::size_t second = r.out.find('\n', r.out.find('\n') + 1) + 1;
  EXPECT_NE(r.out.find(",0,0,,,0.70710678,1.4142136,1.4142136E200,ok,\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.substr(second),
            "1,1,1.4142136,45,0.70710678,0.70710678,1,1.4142136E200,1e-200,,,,,,,,,error,ligne 3 : "
            "Débordement en virgule flottante.\n")
      << r.out;
  EXPECT_EQ(r.out.find("nan"), std::string::npos);
  EXPECT_EQ(r.out.find("inf"), std::string::npos);
}

TEST(Robustness, BinaryDataAndEscapesNeverReachTheTerminalRaw) {
  BatchOptions options;
  options.name = "image\x1b[2J.png";
  const BatchRun binary = batch(std::string("P,Q\n\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 21), options);
  EXPECT_EQ(binary.status, 2);
  EXPECT_EQ(binary.err, "ampelora-calc: « image\\x1B[2J.png » n'est pas un fichier texte\n");
  EXPECT_EQ(binary.out, "");

  const BatchRun nul = batch(std::string("P,Q\0,S\n1,2\n", 11));
  EXPECT_EQ(nul.status, 2);
  EXPECT_EQ(nul.err.find('\0'), std::string::npos);

  options.escapeControls = true;
  const BatchRun escapes = batch("P,Q,\x1b]0;title\x07\n\x1b[31m,2,\x1b[0m\n", options);
  EXPECT_EQ(escapes.out.find('\x1b'), std::string::npos) << escapes.out;
  EXPECT_EQ(escapes.err.find('\x1b'), std::string::npos) << escapes.err;
  EXPECT_NE(escapes.out.find("colonne « P » : '\\x1B[31m' n'est pas"), std::string::npos)
      << escapes.out;
}

// C1 controls reach a terminal too: as UTF-8, and as the bytes of a Windows-1252 file
// that the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D, read as U+0081...).
TEST(Robustness, C1ControlsAreEscapedOnATerminal) {
  BatchOptions options;
  options.escapeControls = true;
  const BatchRun utf8 = batch("L,P,Q\n\u009B2J,\u009B31m,2\n", options);
  EXPECT_EQ(utf8.out,
            "L,P,Q,S,phi,k,sin,tan,I,V,U,status,message\n"
            "\\x9B2J,\\x9B31m,2,,,,,,,,,error,\"ligne 2, colonne « P » : '\\x9B31m' n'est pas "
            "une valeur en virgule flottante correcte.\"\n");
  // Written back in Windows-1252: « and » as the bytes AB and BB.
  const BatchRun cp1252 = batch("L;P;Q\r\n\x81\xE9\x9D;\x8Dx;2\r\n", options);
  EXPECT_EQ(cp1252.out,
            "L;P;Q;S;phi;k;sin;tan;I;V;U;status;message\r\n"
            "\\x81\xE9\\x9D;\\x8Dx;2;;;;;;;;;error;ligne 2, colonne \xAB P \xBB : '\\x8Dx' n'est "
            "pas une valeur en virgule flottante correcte.\r\n");
  // Not on a terminal, the text is the input's.
  options.escapeControls = false;
  const BatchRun raw = batch("L,P,Q\n\xC2\x9B,1,2\n", options);
  EXPECT_TRUE(
      raw.out.ends_with("\n\xC2\x9B,1,2,2.236068,63.434949,0.4472136,0.89442719,2,,,,ok,\n"))
      << raw.out;
}

TEST(Robustness, AFailedWriteStopsTheBatch) {
  std::string csv = "P,Q\n";
  for (int i = 0; i < 300000; ++i) csv += "1000,2000\n";
  std::FILE* in = std::tmpfile();
  std::fwrite(csv.data(), 1, csv.size(), in);
  std::rewind(in);
  // A pipe nobody reads, with SIGPIPE ignored as some shells start programs.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
  std::FILE* out = fdopen(fds[1], "wb");
  std::FILE* err = std::tmpfile();
  const int status = runBatch(in, out, err, {});
  std::signal(SIGPIPE, previous);
  EXPECT_EQ(status, 1);
  EXPECT_LT(lseek(fileno(in), 0, SEEK_CUR), static_cast<off_t>(csv.size() / 4))
      << "the input was read on after the output failed";
  EXPECT_EQ(contents(err),
            "ampelora-calc: erreur d'écriture de la sortie : la sortie a été fermée (tube "
            "rompu)\n");
  std::fclose(out);
  std::fclose(in);

  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  std::FILE* in2 = std::tmpfile();
  std::fwrite(csv.data(), 1, csv.size(), in2);
  std::rewind(in2);
  std::FILE* err2 = std::tmpfile();
  EXPECT_EQ(runBatch(in2, full, err2, {}), 1);
  EXPECT_EQ(contents(err2),
            "ampelora-calc: erreur d'écriture de la sortie : plus de place sur le périphérique\n");
  std::fclose(full);
  std::fclose(in2);
}

TEST(Robustness, ARowComesOutBeforeTheInputEnds) {
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  std::FILE* in = fdopen(input[0], "rb");
  std::FILE* out = fdopen(output[1], "wb");
  std::FILE* err = std::tmpfile();
  int status = -1;
  std::thread runner([&] { status = runBatch(in, out, err, {}); });

  const std::string rows = "P,Q\n3000,4000\n";
  ASSERT_EQ(write(input[1], rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
  // The row's result, while the input is still open.
  std::string got;
  while (got.find("ok,\n") == std::string::npos) {
    pollfd p{output[0], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1) << "no output after 10 s; got: " << got;
    char buffer[256];
    const ssize_t n = read(output[0], buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    got.append(buffer, static_cast<std::size_t>(n));
  }
  close(input[1]);
  runner.join();
  EXPECT_EQ(status, 0);
  std::fclose(in);
  std::fclose(out);
  close(output[0]);
  std::fclose(err);
}

}  // namespace
}  // namespace ampelora::loadlist
