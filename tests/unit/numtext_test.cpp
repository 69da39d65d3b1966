// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/numtext.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/number_text.h"

namespace ampelora::testing {
namespace {

constexpr double kMinSubnormal = 4.9406564584124654e-324;

std::string repeat(char c, std::size_t count) { return std::string(count, c); }

// Decimal digits of a power of two times a factor, or of a power of five, by schoolbook
// arithmetic on a digit vector (least significant first).
std::string decimalDigits(std::uint32_t base, int power, std::uint64_t factor) {
  std::vector<std::uint32_t> digits;
  for (std::uint64_t f = factor; f != 0; f /= 10) digits.push_back(f % 10);
  for (int i = 0; i < power; ++i) {
    std::uint32_t carry = 0;
    for (std::uint32_t& d : digits) {
      const std::uint32_t v = d * base + carry;
      d = v % 10;
      carry = v / 10;
    }
    for (; carry != 0; carry /= 10) digits.push_back(carry % 10);
  }
  std::string text;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) text += static_cast<char>('0' + *it);
  return text;
}

// ---------------------------------------------------------------------------------
// Reading

struct ReadCase {
  const char* text;  // written with the decimal comma
  ReadStatus status;
  double value;  // compared bit for bit when the status is Ok
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

constexpr ReadStatus kOk = ReadStatus::Ok;
constexpr ReadStatus kError = ReadStatus::ConversionError;
constexpr ReadStatus kOverflow = ReadStatus::Overflow;

void expectRead(const std::string& text, char separator, ReadStatus status, double value) {
  SCOPED_TRACE("text \"" + text + "\", separator '" + separator + "'");
  const ReadResult r = readNumber(text, separator);
  EXPECT_EQ(r.status, status);
  if (status == kOk && r.status == kOk) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r.value), std::bit_cast<std::uint64_t>(value))
        << "read " << r.value << ", expected " << value;
  }
}

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

// Each case holds with the comma as separator, and with the point after swapping the
// two characters in the text.
TEST_P(ReadNumberTest, ReadsWithEitherSeparator) {
  const ReadCase& c = GetParam();
  expectRead(c.text, ',', c.status, c.value);
  expectRead(swapSeparators(c.text), '.', c.status, c.value);
}

const ReadCase kReadCases[] = {
    // mantissa, sign and blanks
    ReadCase{"12,5", kOk, 12.5}, ReadCase{" 12,5 ", kOk, 12.5}, ReadCase{"   -12,5", kOk, -12.5},
    ReadCase{"+7", kOk, 7}, ReadCase{"0012", kOk, 12}, ReadCase{"5,", kOk, 5},
    ReadCase{",25", kOk, 0.25}, ReadCase{",", kOk, 0}, ReadCase{"+,", kOk, 0},
    ReadCase{"0,1", kOk, 0.1}, ReadCase{"1234,5", kOk, 1234.5},
    // the other separator, blanks inside, tabs, other forms
    ReadCase{"12.5", kError, 0}, ReadCase{"1 000", kError, 0}, ReadCase{"\t12", kError, 0},
    ReadCase{"12\t", kError, 0}, ReadCase{"- 1", kError, 0}, ReadCase{"1,2,3", kError, 0},
    ReadCase{"", kError, 0}, ReadCase{"   ", kError, 0}, ReadCase{"-", kError, 0},
    ReadCase{"+", kError, 0}, ReadCase{"--1", kError, 0}, ReadCase{"+-1", kError, 0},
    ReadCase{"0x10", kError, 0}, ReadCase{"INF", kError, 0}, ReadCase{"nan", kError, 0},
    ReadCase{"1,5x", kError, 0}, ReadCase{"1\n", kError, 0},
    // exponent
    ReadCase{"1e3", kOk, 1000}, ReadCase{"1E+3", kOk, 1000}, ReadCase{"25E-1", kOk, 2.5},
    ReadCase{"1e", kOk, 1}, ReadCase{"1e+", kOk, 1}, ReadCase{"1E-", kOk, 1},
    ReadCase{"1e ", kOk, 1}, ReadCase{",e5", kOk, 0}, ReadCase{"1,e2", kOk, 100},
    ReadCase{"1e0005", kOk, 1e5}, ReadCase{"1e-000000000003", kOk, 0.001},
    ReadCase{"e5", kError, 0}, ReadCase{"E", kError, 0}, ReadCase{"-e5", kError, 0},
    ReadCase{"1e 5", kError, 0}, ReadCase{"1e+-5", kError, 0}, ReadCase{"1e5,", kError, 0},
    ReadCase{"1e2e3", kError, 0}, ReadCase{"1ee3", kError, 0},
    // exponent digits are taken while their value is below 500
    ReadCase{"1e499", kOverflow, 0}, ReadCase{"1e500", kOverflow, 0},
    ReadCase{"-1e500", kOverflow, 0}, ReadCase{"1e5000", kError, 0}, ReadCase{"1e-5000", kError, 0},
    ReadCase{"1e-500", kOk, 0}, ReadCase{"1e-499", kOk, 0}, ReadCase{"0e4999", kOk, 0},
    // an exponent of 4999 reaches 10^4932, 4931 stays below
    ReadCase{"1e4999", kError, 0}, ReadCase{"1e-4999", kOk, 0}, ReadCase{"9,99e4931", kOverflow, 0},
    ReadCase{"10e4931", kError, 0}, ReadCase{"0,01e4933", kOverflow, 0},
    // the largest double and what rounds to it
    ReadCase{"1,7976931348623157E308", kOk, DBL_MAX},
    ReadCase{"-1,7976931348623157E308", kOk, -DBL_MAX},
    ReadCase{"1,7976931348623158e308", kOk, DBL_MAX},
    ReadCase{"1,797693134862315808e308", kOverflow, 0}, ReadCase{"1,8e308", kOverflow, 0},
    ReadCase{"179769313486231570000e288", kOk, DBL_MAX},
    // the smallest normal, subnormals, and underflow to zero
    ReadCase{"2,2250738585072014E-308", kOk, DBL_MIN}, ReadCase{"1e-310", kOk, 1e-310},
    ReadCase{"4,9406564584124654E-324", kOk, kMinSubnormal},
    ReadCase{"2,4703282292062328e-324", kOk, kMinSubnormal},
    ReadCase{"-2,4703282292062328e-324", kOk, -kMinSubnormal},
    ReadCase{"2,4703282292062327e-324", kOk, 0}, ReadCase{"0,000001e-320", kOk, 0},
    // negative zero
    ReadCase{"-0", kOk, -0.0}, ReadCase{"-,", kOk, -0.0}, ReadCase{"-0,000", kOk, -0.0},
    ReadCase{"-0e5000", kError, 0}, ReadCase{"-0e499", kOk, -0.0}, ReadCase{"-1e-500", kOk, -0.0},
    ReadCase{"+0", kOk, 0.0},
    // correct rounding: 2^53 + 1 is a tie, rounded to even
    ReadCase{"9007199254740993", kOk, 9007199254740992.0},
    ReadCase{"9007199254740993,0000000000000000000001", kOk, 9007199254740994.0},
    ReadCase{"9007199254740995", kOk, 9007199254740996.0},
    ReadCase{"0,30000000000000004", kOk, 0.1 + 0.2}};

INSTANTIATE_TEST_SUITE_P(Form, ReadNumberTest, ::testing::ValuesIn(kReadCases));

// A separator other than the two usual ones is taken as given; the comma is then
// refused like any other character.
TEST(ReadNumber, UsesOnlyTheGivenSeparator) {
  EXPECT_EQ(readNumber("1,5", '.').status, kError);
  EXPECT_EQ(readNumber("1.5", ',').status, kError);
  expectRead("1;5", ';', kOk, 1.5);
  expectRead(std::string("1\0", 2), ',', kError, 0);
}

// Texts of thousands of characters: their value decides, not their length, and the
// digits past the first few hundred still decide the rounding.
TEST(ReadNumber, LongTexts) {
  // Orders of magnitude from the number of digits alone.
  expectRead("1" + repeat('0', 4999), ',', kError, 0);     // 10^4999
  expectRead("1" + repeat('0', 4932), ',', kError, 0);     // 10^4932 exactly
  expectRead(repeat('9', 4932), ',', kOverflow, 0);        // just below 10^4932
  expectRead("-" + repeat('9', 4932), ',', kOverflow, 0);  // negative as well
  expectRead(repeat('9', 4932) + "e-4624", ',', kOk, 1e308);
  expectRead("1" + repeat('0', 5000) + "e-4999", ',', kOk, 10);
  expectRead(repeat('0', 100000) + "1", ',', kOk, 1);
  expectRead("0," + repeat('0', 99997) + "1", ',', kOk, 0);
  expectRead("0," + repeat('0', 300) + "1", ',', kOk, 1e-301);
  expectRead("  " + repeat('0', 50000) + "," + repeat('0', 50000) + "  ", ',', kOk, 0);
  expectRead("1" + repeat('0', 100000), ',', kError, 0);

  // 2^53 + 1 is a tie between two doubles; a nonzero digit thousands of places
  // later breaks it upward.
  const std::string tie = "9007199254740993,";
  expectRead(tie + repeat('0', 5000), ',', kOk, 9007199254740992.0);
  expectRead(tie + repeat('0', 5000) + "1", ',', kOk, 9007199254740994.0);
  expectRead(tie + repeat('0', 5000) + "1e-3", ',', kOk, 9007199254740.993);
}

// Exact decimal halfway points with hundreds of digits: half the smallest subnormal
// (2^-1075, 752 significant digits) and the point halfway between the largest double
// and 2^1024 (309 digits). A tie rounds to even: to 0 and to 2^1024 (an overflow);
// anything beyond it, however far down the digits, rounds away.
TEST(ReadNumber, LongHalfwayPoints) {
  const std::string halfSubnormal = decimalDigits(5, 1075, 1);  // 2^-1075 * 10^1075
  ASSERT_EQ(halfSubnormal.size(), 752u);
  const std::string e = "e-1075";
  expectRead(halfSubnormal + e, ',', kOk, 0);
  expectRead(halfSubnormal + "," + repeat('0', 3000) + e, ',', kOk, 0);
  expectRead(halfSubnormal + "," + repeat('0', 3000) + "1" + e, ',', kOk, kMinSubnormal);
  expectRead("-" + halfSubnormal + ",0001" + e, ',', kOk, -kMinSubnormal);
  std::string below = halfSubnormal;
  below.back() = static_cast<char>(below.back() - 1);
  expectRead(below + "," + repeat('9', 3000) + e, ',', kOk, 0);

  // (2^54 - 1) * 2^970 = the largest double plus half its last place.
  const std::string halfAboveMax = decimalDigits(2, 970, (std::uint64_t{1} << 54) - 1);
  ASSERT_EQ(halfAboveMax.size(), 309u);
  expectRead(halfAboveMax, ',', kOverflow, 0);
  std::string belowMax = halfAboveMax;
  belowMax.back() = static_cast<char>(belowMax.back() - 1);
  expectRead(belowMax + "," + repeat('9', 3000), ',', kOk, DBL_MAX);
  expectRead(belowMax + "," + repeat('9', 3000) + "e1", ',', kOverflow, 0);
}

// Random decimal texts against the C library's correctly rounded strtod, over the
// whole range, subnormals and both ends included.
TEST(ReadNumber, MatchesCorrectlyRoundedConversion) {
  std::mt19937_64 random(20240611);
  std::uniform_int_distribution<int> digitCount(1, 25);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponentOf(-360, 330);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int count = digitCount(random);
    const int point = static_cast<int>(random() % (count + 1));
    for (int d = 0; d < count; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    text += 'e';
    text += std::to_string(exponentOf(random));
    const double expected = std::strtod(text.c_str(), nullptr);
    if (std::isinf(expected)) {
      expectRead(text, '.', kOverflow, 0);
    } else {
      expectRead(text, '.', kOk, expected);
    }
    if (::testing::Test::HasFailure()) break;
  }
}

// ---------------------------------------------------------------------------------
// Writing

struct WriteCase {
  double value;
  const char* text;  // with the decimal comma
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.text; }

class FormatNumberTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FormatNumberTest, WritesWithEitherSeparator) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(formatNumber(c.value, ','), c.text);
  EXPECT_EQ(formatNumber(c.value, '.'), swapSeparators(c.text));
  EXPECT_EQ(numtext_detail::formatNumberExact(c.value, ','), c.text);
}

const WriteCase kWriteCases[] = {
    WriteCase{0.0, "0"}, WriteCase{-0.0, "0"}, WriteCase{1234.5, "1234,5"}, WriteCase{100, "100"},
    WriteCase{-0.5, "-0,5"}, WriteCase{1.0 / 3, "0,33333333"}, WriteCase{2.0 / 3, "0,66666667"},
    WriteCase{230 * std::sqrt(3.0), "398,37169"}, WriteCase{12345678, "12345678"},
    WriteCase{123456789, "1,2345679E8"}, WriteCase{99999999.5, "1E8"},
    WriteCase{99999999.4, "99999999"}, WriteCase{12345678.9, "12345679"}, WriteCase{1e8, "1E8"},
    WriteCase{1e20, "1E20"}, WriteCase{0.0001, "0,0001"}, WriteCase{0.00009, "9E-5"},
    WriteCase{0.00001234, "1,234E-5"}, WriteCase{0.000123456789, "0,00012345679"},
    WriteCase{0.1 + 0.2, "0,3"}, WriteCase{DBL_MAX, "1,7976931E308"},
    WriteCase{-DBL_MAX, "-1,7976931E308"}, WriteCase{DBL_MIN, "2,2250739E-308"},
    WriteCase{kMinSubnormal, "4,9406565E-324"}, WriteCase{-kMinSubnormal, "-4,9406565E-324"},
    WriteCase{1e-310, "1E-310"}, WriteCase{1, "1"}, WriteCase{10, "10"}, WriteCase{1e7, "10000000"},
    WriteCase{0.001, "0,001"}, WriteCase{-0.0015, "-0,0015"}, WriteCase{-1.5e-10, "-1,5E-10"},
    WriteCase{1e100, "1E100"}, WriteCase{1e-100, "1E-100"}, WriteCase{1e23, "1E23"},
    // the 9th digit rounds half up; a carry adds a digit and can change the form
    WriteCase{123456785, "1,2345679E8"}, WriteCase{999999995, "1E9"},
    WriteCase{0.000099999999, "9,9999999E-5"}, WriteCase{0.0000999999996, "0,0001"},
    WriteCase{9.99999996, "10"}, WriteCase{-0.999999995, "-1"},
    // the stored double is just below ...5 at the 9th digit, but its 18-digit
    // rounding ends in 5000000000, so it rounds up
    WriteCase{0.123456995, "0,123457"}, WriteCase{1.23457085e-13, "1,2345709E-13"}};

INSTANTIATE_TEST_SUITE_P(GeneralFormat, FormatNumberTest, ::testing::ValuesIn(kWriteCases));

TEST(FormatNumber, NonFiniteValues) {
  EXPECT_EQ(formatNumber(HUGE_VAL, ','), "INF");
  EXPECT_EQ(formatNumber(-HUGE_VAL, ','), "-INF");
  EXPECT_EQ(formatNumber(std::nan(""), ','), "NAN");
}

// The writing rule built independently on the C library's exact "%.17e" conversion.
std::string referenceFormat(double value, char separator) {
  if (value == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
  std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 7);
  int order = std::atoi(buffer + 20) + 1;
  if (buffer[9] >= '5') {
    int i = 7;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) {
      digits = "10000000";
      ++order;
    } else {
      ++digits[i];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());
  std::string text = value < 0 ? "-" : "";
  if (order > 8 || order < -3) {
    text += digits[0];
    if (count > 1) text += separator + digits.substr(1);
    text += "E" + std::to_string(order - 1);
  } else if (order >= 1) {
    text += digits.substr(0, order);
    if (count < order) text += std::string(order - count, '0');
    if (count > order) text += separator + digits.substr(order);
  } else {
    text += "0" + std::string(1, separator) + std::string(-order, '0') + digits;
  }
  return text;
}

void expectAsReference(double value) {
  const std::string expected = referenceFormat(value, ',');
  EXPECT_EQ(formatNumber(value, ','), expected) << std::hexfloat << value;
  EXPECT_EQ(numtext_detail::formatNumberExact(value, ','), expected) << std::hexfloat << value;
}

// Random bit patterns cover every exponent, subnormals included.
TEST(FormatNumber, MatchesReferenceOnRandomDoubles) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    expectAsReference(value);
    if (::testing::Test::HasFailure()) break;
  }
}

// Values at and around the rounding point of the 9th digit (d1...d8 5 x 10^k) and
// around powers of ten, where the carry and the switch of form happen.
TEST(FormatNumber, MatchesReferenceAtRoundingPoints) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> leading(10'000'000, 99'999'999);
  std::uniform_int_distribution<int> exponentOf(-330, 299);
  auto aroundValue = [](double x) {
    for (const double v : {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL), -x}) {
      if (std::isfinite(v)) expectAsReference(v);
    }
  };
  for (int i = 0; i < 20000; ++i) {
    const std::string text =
        std::to_string(leading(random)) + "5e" + std::to_string(exponentOf(random));
    aroundValue(std::strtod(text.c_str(), nullptr));
    if (::testing::Test::HasFailure()) return;
  }
  for (int k = -323; k <= 308; ++k) {
    aroundValue(std::strtod(("1e" + std::to_string(k)).c_str(), nullptr));
    aroundValue(std::strtod(("9.99999995e" + std::to_string(k)).c_str(), nullptr));
    if (::testing::Test::HasFailure()) return;
  }
}

// A value written, read back and written again gives the same text, with either
// separator.
TEST(NumberText, RoundTrip) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 50000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    for (const char separator : {',', '.'}) {
      const std::string text = formatNumber(value, separator);
      const ReadResult r = readNumber(text, separator);
      ASSERT_EQ(r.status, kOk) << text;
      ASSERT_EQ(formatNumber(r.value, separator), text);
    }
  }
}

}  // namespace
}  // namespace ampelora::testing
