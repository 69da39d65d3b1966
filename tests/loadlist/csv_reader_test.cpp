// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader on the oddities of real files, with buffers small enough that records,
// quotes and line breaks straddle two reads.
#include "loadlist/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ampelora::loadlist {
namespace {

// Feeds small texts to CsvReader through in-memory files and compares everything it reports.
// readAll() collects the records together with the delimiter, byte order mark and line end into a
// Read, which the parameterised test compares with a Case for several buffer sizes. The later
// tests cover what the table cannot express: line breaks at chosen split points, the field limit,
// character encodings and a NUL byte. Expected results do not depend on the buffer size, and that
// is the main property held here.
struct Record {
  long line;
  std::vector<std::string> fields;
  bool unterminated = false;
  // EXPECT_EQ on whole vectors of records needs this. The default value of unterminated lets the
  // tables leave it out except where a quote stays open.
  friend bool operator==(const Record&, const Record&) = default;
};

// GoogleTest finds this operator by argument-dependent lookup when a comparison fails. The
// brackets make empty fields visible: a line holding one comma prints as "[] []".
std::ostream& operator<<(std::ostream& os, const Record& r) {
  os << "line " << r.line << (r.unterminated ? " (open quote)" : "") << ":";
  for (const std::string& f : r.fields) os << " [" << f << "]";
  return os;
}

struct Read {
  char delimiter;
  bool bom;
  std::string lineEnd;
  std::vector<Record> records;
};

Read readAll(const std::string& text, std::size_t bufferSize) {
  // fmemopen() reads straight from the string, so the text must outlive the stream. The cast is
  // needed for its signature; mode "rb" writes nothing.
  std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  // A buffer of length zero may be refused by fmemopen(), so an empty temporary file stands for
  // empty input.
  if (text.empty()) in = std::tmpfile();
  CsvReader reader(in, bufferSize);
  Read read{0, false, {}, {}};
  while (reader.next()) {
    Record r{reader.line(), {}, reader.unterminatedQuote()};
    // The fields are copied into strings of their own, because the following next() moves the
    // reader on to another record.
    for (std::size_t i = 0; i < reader.count(); ++i) r.fields.emplace_back(reader.field(i));
    read.records.push_back(r);
  }
  // These describe the file as a whole and are asked for after the last record, so later lines
  // must not have altered them.
  read.delimiter = reader.delimiter();
  read.bom = reader.byteOrderMark();
  read.lineEnd = reader.lineEnd();
  std::fclose(in);
  return read;
}

struct Case {
  const char* name;
  std::string text;
  char delimiter;
  bool bom;
  std::string lineEnd;  // of the first record
  std::vector<Record> records;
};

// The parameter pairs a case with a buffer size, so a failure names both.
class CsvReaderTest : public ::testing::TestWithParam<std::tuple<Case, std::size_t>> {};

TEST_P(CsvReaderTest, ReadsTheRecords) {
  const auto& [c, bufferSize] = GetParam();
  const Read read = readAll(c.text, bufferSize);
  EXPECT_EQ(read.delimiter, c.delimiter);
  EXPECT_EQ(read.bom, c.bom);
  EXPECT_EQ(read.lineEnd, c.lineEnd);
  EXPECT_EQ(read.records, c.records);
}

const Case kCases[] = {
    {"plain",
     "P,Q\n1,2\n3,4\n",
     ',',
     false,
     "\n",
     {{1, {"P", "Q"}}, {2, {"1", "2"}}, {3, {"3", "4"}}}},
    {"no_final_break", "P,Q\n1,2", ',', false, "\n", {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"crlf", "P,Q\r\n1,2\r\n", ',', false, "\r\n", {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"cr_alone", "P,Q\r1,2\r", ',', false, "\r", {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"bom", "\xEF\xBB\xBFP;Q\r\n1;2\r\n", ';', true, "\r\n", {{1, {"P", "Q"}}, {2, {"1", "2"}}}},
    {"semicolons_with_decimal_commas",
     "P;k;U\n1,5;0,8;400\n",
     ';',
     false,
     "\n",
     {{1, {"P", "k", "U"}}, {2, {"1,5", "0,8", "400"}}}},
    {"tabs", "P\tQ\n1,5\t2\n", '\t', false, "\n", {{1, {"P", "Q"}}, {2, {"1,5", "2"}}}},
    {"blank_lines_skipped_and_counted",
     "P,Q\n\n1,2\r\n\r\n\n3,4\n\n",
     ',',
     false,
     "\n",
     {{1, {"P", "Q"}}, {3, {"1", "2"}}, {6, {"3", "4"}}}},
    {"quoted_fields",
     "P,Q\n\"1,5\",\"2\"\n\"a \"\"b\"\"\",\"\"\n",
     ',',
     false,
     "\n",
     {{1, {"P", "Q"}}, {2, {"1,5", "2"}}, {3, {"a \"b\"", ""}}}},
    {"line_break_inside_quotes",
     "P,Q\n\"x\ny\",2\n3,4\n",
     ',',
     false,
     "\n",
     {{1, {"P", "Q"}}, {2, {"x\ny", "2"}}, {4, {"3", "4"}}}},
    {"quote_inside_a_field_is_data",
     "P,Q\nx\"y,\"a\"b\n",
     ',',
     false,
     "\n",
     {{1, {"P", "Q"}}, {2, {"x\"y", "ab"}}}},
    {"quoted_empty_line_is_a_record", "P\n\"\"\n", ',', false, "\n", {{1, {"P"}}, {2, {""}}}},
    {"ragged_rows",
     "P,Q\n1\n1,2,3\n,\n",
     ',',
     false,
     "\n",
     {{1, {"P", "Q"}}, {2, {"1"}}, {3, {"1", "2", "3"}}, {4, {"", ""}}}},
    {"open_quote_at_end",
     "P,Q\n1,\"2\n",
     ',',
     false,
     "\n",
     {{1, {"P", "Q"}}, {2, {"1", "2\n"}, true}}},
    {"quoted_header_delimiters_do_not_count",
     "\"a;b\",c\n1,2\n",
     ',',
     false,
     "\n",
     {{1, {"a;b", "c"}}, {2, {"1", "2"}}}},
    {"empty", "", ',', false, "\r\n", {}},
    // The line end: the first record's, whatever the later ones, blank lines and line
    // breaks inside quotes use; CRLF when no record has one.
    {"header_without_line_end", "P,Q", ',', false, "\r\n", {{1, {"P", "Q"}}}},
    {"first_record_decides",
     "Titre\r\nP,Q\n1,2\n",
     ',',
     false,
     "\r\n",
     {{1, {"Titre"}}, {2, {"P", "Q"}}, {3, {"1", "2"}}}},
    {"blank_lines_are_no_record",
     "\n\r\nP,Q\r1,2\n",
     ',',
     false,
     "\r",
     {{3, {"P", "Q"}}, {4, {"1", "2"}}}},
    {"breaks_inside_quotes_are_data",
     "\"a\r\nb\",P\n1,2\r\n",
     ',',
     false,
     "\n",
     {{1, {"a\r\nb", "P"}}, {3, {"1", "2"}}}},
};

// Runs every case with each of the three sizes. Two bytes are fewer than a byte order mark has, so
// even that must be recognised across reads; 65536 takes each case in one read.
INSTANTIATE_TEST_SUITE_P(Cases, CsvReaderTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(std::size_t{2}, std::size_t{5},
                                                              std::size_t{1} << 16)),
                         [](const auto& test) {
                           // Gives names such as "crlf_buffer2". GoogleTest accepts only letters,
                           // digits and underscores here and requires distinct names, which also
                           // binds the names in kCases.
                           return std::string(std::get<0>(test.param).name) + "_buffer" +
                                  std::to_string(std::get<1>(test.param));
                         });

// A CRLF inside quotes is one line break wherever the reader's buffer splits it.
TEST(CsvReader, ACrlfSplitByARefillCountsOnce) {
  const std::string text = "P,Q\r\n\"a\r\nb\r\nc\",2\r\n3,4\r\n";
  for (std::size_t size = 8; size <= 24; ++size) {
    const Read read = readAll(text, size);
    // An assertion, not an expectation, because the next lines index into the records.
    ASSERT_EQ(read.records.size(), 3u) << size;
    EXPECT_EQ(read.records[1].line, 2) << size;
    EXPECT_EQ(read.records[2].line, 5) << "buffer of " << size;
  }
}

// A record keeps its first kFieldLimit fields and no more, however many delimiters it
// holds; the fields beyond are still read (a quoted line break among them is data), so
// that the next record starts where it does.
TEST(CsvReader, KeepsNoMoreFieldsThanTheLimit) {
  const std::size_t limit = CsvReader::kFieldLimit;
  struct Wide {
    std::size_t delimiters;  // before "x;\"a;\nb\"": the record has two fields more
    const char* lastKept;
  };
  // With limit - 2 delimiters the record has exactly limit fields and the quoted one is kept last.
  // One delimiter more pushes it out and leaves "x" last. With 100000 the last one kept is one of
  // the empty fields.
  for (const Wide w : {Wide{limit - 2, "a;\nb"}, Wide{limit - 1, "x"}, Wide{100000, ""}}) {
    const std::string text = "P;Q\n" + std::string(w.delimiters, ';') + "x;\"a;\nb\"\n1;2\n";
    const bool tooMany = w.delimiters + 2 > limit;
    for (const std::size_t size : {std::size_t{7}, std::size_t{1} << 16}) {
      std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
      CsvReader reader(in, size);
      ASSERT_TRUE(reader.next());
      ASSERT_TRUE(reader.next());
      EXPECT_EQ(reader.tooManyFields(), tooMany) << w.delimiters;
      ASSERT_EQ(reader.count(), tooMany ? limit : w.delimiters + 2) << w.delimiters;
      // All three records keep exactly limit fields, so this index is valid for each of them.
      EXPECT_EQ(reader.field(limit - 1), w.lastKept) << w.delimiters;
      ASSERT_TRUE(reader.next());
      EXPECT_EQ(reader.line(), 4) << w.delimiters << " with a buffer of " << size;
      // The flag belongs to the current record and must be cleared by the next one.
      EXPECT_FALSE(reader.tooManyFields());
      ASSERT_EQ(reader.count(), 2u);
      EXPECT_EQ(reader.field(0), "1");
      EXPECT_FALSE(reader.next());
      std::fclose(in);
    }
  }
}

// The text handed out is UTF-8 whatever the input's encoding, including characters split
// by a refill; a NUL stops the reading as not text.
TEST(CsvReader, DecodesEveryEncodingAcrossRefills) {
  // The length is passed because the text holds zero bytes. The literal is split before "1" since
  // "\01" would be read as one octal escape. The bytes 3D D8 00 DE are the surrogate pair D83D
  // DE00, one character that takes four bytes in UTF-8.
  const std::string utf16 = std::string(
      "\xFF\xFEP\0;\0\xE9\0\n\0"
      "1\0;\0\x3D\xD8\x00\xDE\n\0",
      20);
  const std::string cp1252 = "P;\xE9\n1;\x80\n";
  const std::string utf8 = "P;\xC3\xA9\n1;\xE2\x82\xAC\n";
  // The first two lines are plain ASCII, so the byte that is not valid UTF-8 turns up only after
  // records have already been handed out.
  const std::string lateLatin1 = "P;e\n1;2\n\xE9;3\n";
  // Reads of 8 bytes put a boundary at byte 16, between the two halves of the surrogate pair;
  // reads of 9 bytes split the two-byte line feed at bytes 8 and 9.
  for (std::size_t size : {std::size_t{8}, std::size_t{9}, std::size_t{1} << 16}) {
    EXPECT_EQ(readAll(utf16, size).records[1].fields[1], "\xF0\x9F\x98\x80") << size;
    EXPECT_EQ(readAll(utf16, size).records[0].fields[1], "\xC3\xA9");
    EXPECT_EQ(readAll(cp1252, size).records[1].fields[1], "\xE2\x82\xAC");
    EXPECT_EQ(readAll(utf8, size).records[1].fields[1], "\xE2\x82\xAC");
    EXPECT_EQ(readAll(lateLatin1, size).records.back().fields[0], "\xC3\xA9");
  }
  // The explicit length of 13 keeps the zero byte and what follows it in the string.
  const std::string nul = std::string("P,Q\n1,2\n3\0,4\n", 13);
  std::FILE* in = fmemopen(const_cast<char*>(nul.data()), nul.size(), "rb");
  CsvReader reader(in);
  // next() returns false both at the end of the file and on a NUL, so notText() is asked after the
  // loop to tell the two apart.
  while (reader.next()) {
  }
  EXPECT_TRUE(reader.notText());
  std::fclose(in);
}

}  // namespace
}  // namespace ampelora::loadlist
