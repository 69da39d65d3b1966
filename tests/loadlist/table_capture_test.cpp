// SPDX-License-Identifier: GPL-3.0-or-later
// A list run a few records at a time, and its output captured as a table: the same bytes
// as a run in one go, and the table the cells the writer wrote, whatever the quoting.
#include "loadlist/table_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "tests/loadlist/list_run.h"

namespace ampelora::loadlist {
namespace {

// Feeds lists to ListRun a few records at a time and checks that status, output and error text
// equal those of batch() on the same bytes, and that the TableCapture filled on the way holds the
// expected cells. stepped() puts the bytes in a temporary file, steps the run to its end and
// returns what it wrote with the number of steps. The capture belongs to the caller, who reads it
// after stepped() has returned.
struct Stepped {
  BatchRun run;
  int steps = 0;
};

// The run through ListRun, `records` at a time, its table into `capture`.
Stepped stepped(const std::string& bytes, std::size_t records, TableCapture* capture,
                BatchOptions options = {}) {
  std::FILE* in = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), in);
  // Writing leaves the position at the end of the file, so without this the run would find nothing
  // to read.
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Stepped result;
  // Declared outside the block because the run is destroyed at its end, before the input is closed
  // and the outputs are read.
  int status = 0;
  {
    ListRun run(in, out, err, options, capture);
    while (run.step(records)) ++result.steps;
    status = run.status();
  }
  std::fclose(in);
  result.run = {status, contents(out), contents(err)};
  return result;
}

TEST(ListRun, StepByStepWritesWhatOneRunWrites) {
  BatchOptions total;
  total.total = true;
  total.correction = CorrectionTarget{0.95, 50};
  struct Case {
    const char* name;
    std::string bytes;
    BatchOptions options;
  };
  std::string many = "P;k;U\r\n";
  for (int i = 0; i < 50; ++i) many += std::to_string(1000 + i) + ";0,8;400\r\n";
  // The last case passes its length because a plain literal would stop at the first null: four
  // characters, three nulls and the literal's own terminator make 8.
  for (const Case& c : {
           Case{"rows_and_total", many, total},
           Case{"refused_rows", "P,k\n1000,0.8\nabc,0.8\n2000,1.5\n", total},
           Case{"no_header", "a;b\n1;2\n", {}},
           Case{"header_only", "P;Q\r\n", total},
           Case{"not_text", std::string("P;Q\n\0\0\0", 8), {}},
       }) {
    SCOPED_TRACE(c.name);
    const BatchRun once = batch(c.bytes, c.options);
    for (const std::size_t records : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
      TableCapture capture(1000);
      const Stepped s = stepped(c.bytes, records, &capture, c.options);
      EXPECT_EQ(s.run.status, once.status);
      EXPECT_EQ(s.run.out, once.out);
      EXPECT_EQ(s.run.err, once.err);
    }
  }
  // 50 rows, 7 at a time: 8 steps that leave rows to run.
  TableCapture capture(1000);
  // Seven steps of 7 take 49 records and return true; the eighth takes the rest, returns false and
  // is not counted.
  EXPECT_EQ(stepped(many, 7, &capture).steps, 7);
}

TEST(TableCapture, TheCellsAsWrittenWhateverTheDelimiterAndQuotes) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c : {
           // A label holding the other delimiters, in each delimiter's file.
           Case{"comma",
                "Repère,P,k,U\n\"A;1\",1000,0.8,400\nB,abc,0.8,400\n\"C, \"\"c\"\"\",2000,"
                "0.9,400\n"},
           Case{"semicolon",
                "Repère;P;k;U\r\n\"A;1\";1000;0,8;400\r\nB;abc;0,8;400\r\n\"C, "
                "\"\"c\"\"\";2000;0,9;400\r\n"},
           Case{"tab",
                "Repère\tP\tk\tU\n\"A;1\"\t1000\t0.8\t400\nB\tabc\t0.8\t400\n\"C, "
                "\"\"c\"\"\"\t2000\t0.9\t400\n"},
       }) {
    SCOPED_TRACE(c.name);
    BatchOptions options;
    options.total = true;
    TableCapture capture(1000);
    const Stepped s = stepped(c.bytes, 2, &capture, options);
    EXPECT_EQ(s.run.status, 1);
    // One label column, ten more, then status and message: hence the indexes 11 and 12 below.
    ASSERT_EQ(capture.header().size(), 1u + 10 + 2);
    EXPECT_EQ(capture.header().front(), "Repère");
    EXPECT_EQ(capture.statusColumn(), 11u);
    EXPECT_EQ(capture.messageColumn(), 12u);
    ASSERT_EQ(capture.rows().size(), 3u);
    EXPECT_EQ(capture.rows()[0].cells.front(), "A;1");
    EXPECT_EQ(capture.rows()[2].cells.front(), "C, \"c\"");
    EXPECT_EQ(capture.rows()[0].status, "ok");
    EXPECT_EQ(capture.rows()[1].status, "error");
    EXPECT_EQ(capture.rows()[1].cells[1], "abc");
    EXPECT_EQ(capture.rows()[1].cells.back().rfind("ligne ", 0), 0u);
    // The total row is in neither count: 2 + 1 gives the 3 rows.
    EXPECT_EQ(capture.ok(), 2u);
    EXPECT_EQ(capture.notOk(), 1u);
    EXPECT_EQ(capture.rowCount(), 3u);
    ASSERT_EQ(capture.total().size(), capture.header().size());
    EXPECT_EQ(capture.total().front(), "Total");
    EXPECT_EQ(capture.total()[11], "total");
  }
}

TEST(TableCapture, KeepsTheFirstRowsAndCountsThemAll) {
  std::string list = "P;k;U\r\n";
  // Every third row is refused: i = 2, 5, ... 29, so 10 of the 30, which leaves 20 ok.
  for (int i = 0; i < 30; ++i)
    list += (i % 3 == 2 ? "abc" : std::to_string(1000 + i)) + ";0,8;400\r\n";
  BatchOptions options;
  options.total = true;
  // At most 10 rows; at most 40 cells, 3 rows of 12.
  for (const auto& [rows, cells, kept] :
       {std::tuple{10u, 1u << 20, 10u}, std::tuple{1000u, 40u, 3u}, std::tuple{0u, 1u << 20, 0u}}) {
    TableCapture capture(rows, cells);
    stepped(list, 4, &capture, options);
    ASSERT_EQ(capture.rows().size(), kept);
    for (std::size_t r = 0; r < kept; ++r)
      EXPECT_EQ(capture.rows()[r].cells.front(), r % 3 == 2 ? "abc" : std::to_string(1000 + r));
    // The limits bound only the rows kept: the counts and the total are the same even when no row
    // is.
    EXPECT_EQ(capture.ok(), 20u);
    EXPECT_EQ(capture.notOk(), 10u);
    // This list has no label column, so the status is at 10 rather than 11.
    EXPECT_EQ(capture.total().at(10), "total");
  }
  // Without a header nothing is captured.
  TableCapture none(1000);
  stepped("a;b\n1;2\n", 1, &none);
  EXPECT_TRUE(none.header().empty());
  EXPECT_EQ(none.rowCount(), 0u);
}

}  // namespace
}  // namespace ampelora::loadlist
