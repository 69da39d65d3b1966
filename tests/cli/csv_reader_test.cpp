// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader on the oddities of real files, with buffers small enough that records,
// quotes and line breaks straddle two reads.
#include "cli/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ampelora::cli {
namespace {

// Feeds each text of kCases through a CsvReader and compares everything it yields with the
// expected delimiter, byte order mark and records. readAll drains the reader into Records, whose
// defaulted equality covers line number, fields and the open-quote flag. Each case runs with three
// buffer sizes, and the same result must come out wherever a read cuts the text. A record's line
// is the one it starts on, so a quoted line break moves the next record's number on by two.
struct Record {
  long line;
  std::vector<std::string> fields;
  bool unterminated = false;
  friend bool operator==(const Record&, const Record&) = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r) {
  os << "line " << r.line << (r.unterminated ? " (open quote)" : "") << ":";
  for (const std::string& f : r.fields) os << " [" << f << "]";
  return os;
}

struct Read {
  char delimiter;
  bool bom;
  std::vector<Record> records;
};

Read readAll(const std::string& text, std::size_t bufferSize) {
  // fmemopen takes a non-const pointer, but mode "rb" only reads. The stream uses the string's own
  // bytes, so text must outlive it.
  std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  // fmemopen may refuse a size of zero, so an empty temporary file stands for the empty text.
  if (text.empty()) in = std::tmpfile();
  CsvReader reader(in, bufferSize);
  Read read{0, false, {}};
  while (reader.next()) {
    Record r{reader.line(), {}, reader.unterminatedQuote()};
    // Each field becomes a string owned by the record, so it does not depend on the reader after
    // the following next().
    for (std::size_t i = 0; i < reader.count(); ++i) r.fields.emplace_back(reader.field(i));
    read.records.push_back(r);
  }
  // Asked after the loop, so the empty text, which gives no record, is covered too: it must report
  // ',' and no mark.
  read.delimiter = reader.delimiter();
  read.bom = reader.byteOrderMark();
  std::fclose(in);
  return read;
}

struct Case {
  const char* name;
  std::string text;
  char delimiter;
  bool bom;
  std::vector<Record> records;
};

class CsvReaderTest : public ::testing::TestWithParam<std::tuple<Case, std::size_t>> {};

TEST_P(CsvReaderTest, ReadsTheRecords) {
  const auto& [c, bufferSize] = GetParam();
  const Read read = readAll(c.text, bufferSize);
  EXPECT_EQ(read.delimiter, c.delimiter);
  EXPECT_EQ(read.bom, c.bom);
  EXPECT_EQ(read.records, c.records);
}

const Case kCases[] = {
    {"plain", "P,Q\n1,2\n3,4\n", ',', false, {{1, {"P", "Q"}}, {2, {"1", "2"}}, {3, {"3", "4"}}}},
    {"no_final_break", "P,Q\n1,2", ',', false, {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"crlf", "P,Q\r\n1,2\r\n", ',', false, {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"cr_alone", "P,Q\r1,2\r", ',', false, {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"bom", "\xEF\xBB\xBFP;Q\r\n1;2\r\n", ';', true, {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"semicolons_with_decimal_commas",
     "P;k;U\n1,5;0,8;400\n",
     ';',
     false,
     {{1, {"P", "k", "U"}}, {2, {"1,5", "0,8", "400"}}}},
    {"tabs", "P\tQ\n1,5\t2\n", '\t', false, {{1, {"P", "Q"}}, {2, {"1,5", "2"}}}},
    {"blank_lines_skipped_and_counted",
     "P,Q\n\n1,2\r\n\r\n\n3,4\n\n",
     ',',
     false,
     {{1, {"P", "Q"}}, {3, {"1", "2"}}, {6, {"3", "4"}}}},
    {"quoted_fields",
     "P,Q\n\"1,5\",\"2\"\n\"a \"\"b\"\"\",\"\"\n",
     ',',
     false,
     {{1, {"P", "Q"}}, {2, {"1,5", "2"}}, {3, {"a \"b\"", ""}}}},
    {"line_break_inside_quotes",
     "P,Q\n\"x\ny\",2\n3,4\n",
     ',',
     false,
     {{1, {"P", "Q"}}, {2, {"x\ny", "2"}}, {4, {"3", "4"}}}},
    {"quote_inside_a_field_is_data",
     "P,Q\nx\"y,\"a\"b\n",
     ',',
     false,
     {{1, {"P", "Q"}}, {2, {"x\"y", "ab"}}}},
    {"quoted_empty_line_is_a_record", "P\n\"\"\n", ',', false, {{1, {"P"}}, {2, {""}}}},
    {"ragged_rows",
     "P,Q\n1\n1,2,3\n,\n",
     ',',
     false,
     {{1, {"P", "Q"}}, {2, {"1"}}, {3, {"1", "2", "3"}}, {4, {"", ""}}}},
    {"open_quote_at_end", "P,Q\n1,\"2\n", ',', false, {{1, {"P", "Q"}}, {2, {"1", "2\n"}, true}}},
    {"quoted_header_delimiters_do_not_count",
     "\"a;b\",c\n1,2\n",
     ',',
     false,
     {{1, {"a;b", "c"}}, {2, {"1", "2"}}}},
    {"empty", "", ',', false, {}},
};

// Two-byte reads split "P,Q\r\n" between the CR and the LF, and the three-byte mark as well; 65536
// bytes hold any of these texts whole.
INSTANTIATE_TEST_SUITE_P(Cases, CsvReaderTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(std::size_t{2}, std::size_t{5},
                                                              std::size_t{1} << 16)),
                         [](const auto& test) {
                           // The size is part of the name because test names must be unique:
                           // "plain" gives plain_buffer2, plain_buffer5 and plain_buffer65536.
                           return std::string(std::get<0>(test.param).name) + "_buffer" +
                                  std::to_string(std::get<1>(test.param));
                         });

}  // namespace
}  // namespace ampelora::cli
