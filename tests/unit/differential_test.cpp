// SPDX-License-Identifier: GPL-3.0-or-later
// The number text against independent references, on fixed seeds:
//   - the writing rule on over a million doubles against the rule carried out on the
//     exact decimal expansion of each double (from the C library's printf, which
//     prints a double exactly when asked for enough digits): rounded to 18 digits
//     ties-to-even, then half up at the 9th, with exact ties at the 9th and the 18th
//     digit, the doubles nearest to a tie and their neighbours;
//   - the reading rule on well-formed texts of every shape, with either separator,
//     against std::from_chars on the same number in its own syntax (and strtod for
//     mantissas longer than the reading rule keeps).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

#include "numbers/numtext.h"

namespace ampelora::testing {
namespace {

// ---------------------------------------------------------------------------------
// Writing

// The significant digits of a positive double and its decimal exponent:
// value = 0.d1d2d3... x 10^order.
struct Expansion {
  char digits[800];
  int count;
  int order;
};

// printf("%.*e") rounds correctly from the exact binary value, so with 767 significant
// digits (the most any double has) it is exact. 26 digits decide the rounding to 18
// unless digits 19 to 26 read 50000000: rounded to 26 digits the value then lies on
// the same side of the halfway point as the exact one. Only that case needs the full
// expansion.
constexpr int kQuickPrecision = 25;

void expand(double magnitude, int precision, Expansion& e) {
  char buffer[900];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
  const char* exponent = std::strchr(buffer, 'e');
  ASSERT_NE(exponent, nullptr);
  e.count = 0;
  for (const char* p = buffer; p != exponent; ++p) {
    if (*p != '.') e.digits[e.count++] = *p;
  }
  e.order = std::atoi(exponent + 1) + 1;
  ASSERT_LT(length, static_cast<int>(sizeof buffer));
}

bool isTieTail(const Expansion& e) {
  if (e.digits[18] != '5') return false;
  for (int i = 19; i < e.count; ++i) {
    if (e.digits[i] != '0') return false;
  }
  return true;
}

// Adds one unit at digit position `last` (0-based) of d[0..last]; returns true when
// the carry runs out of the first digit (all nines), leaving 1000...
bool roundUp(char* d, int last) {
  for (int i = last; i >= 0; --i) {
    if (d[i] != '9') {
      ++d[i];
      return false;
    }
    d[i] = '0';
  }
  d[0] = '1';
  return true;
}

// The writing rule carried out on the exact expansion, into `out` (no allocation:
// this runs a million times); returns the length.
int expected(double value, char separator, char* out) {
  if (value == 0) {
    out[0] = '0';
    return 1;
  }
  Expansion e;
  expand(std::fabs(value), kQuickPrecision, e);
  if (isTieTail(e)) expand(std::fabs(value), 766, e);

  // 18 digits, nearest, ties to even.
  char d[18];
  std::memcpy(d, e.digits, sizeof d);
  int order = e.order;
  bool up = e.digits[18] > '5';
  if (e.digits[18] == '5') {
    bool beyond = false;
    for (int i = 19; i < e.count; ++i) beyond = beyond || e.digits[i] != '0';
    up = beyond || (d[17] - '0') % 2 == 1;
  }
  if (up && roundUp(d, 17)) ++order;
  // 8 digits, half up at the 9th.
  if (d[8] >= '5' && roundUp(d, 7)) ++order;
  int count = 8;
  while (d[count - 1] == '0') --count;

  char* p = out;
  if (value < 0) *p++ = '-';
  if (order > 8 || order < -3) {
    *p++ = d[0];
    if (count > 1) {
      *p++ = separator;
      for (int i = 1; i < count; ++i) *p++ = d[i];
    }
    p += std::snprintf(p, 8, "E%d", order - 1);
  } else if (order >= 1) {
    for (int i = 0; i < order; ++i) *p++ = i < count ? d[i] : '0';
    if (count > order) {
      *p++ = separator;
      for (int i = order; i < count; ++i) *p++ = d[i];
    }
  } else {
    *p++ = '0';
    *p++ = separator;
    for (int i = 0; i < -order; ++i) *p++ = '0';
    for (int i = 0; i < count; ++i) *p++ = d[i];
  }
  return static_cast<int>(p - out);
}

// Compares a value; false on the first failure, which stops the caller's loop.
bool agrees(double value) {
  const char separator = std::bit_cast<std::uint64_t>(value) % 2 == 0 ? ',' : '.';
  char want[32];
  const int length = expected(value, separator, want);
  const std::string got = formatNumber(value, separator);
  if (got.size() == static_cast<std::size_t>(length) &&
      std::memcmp(got.data(), want, length) == 0) {
    return true;
  }
  ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " = " << std::scientific << value
                << " is written \"" << got << "\", expected \"" << std::string(want, length) << '"';
  return false;
}

// A value and the doubles on either side of it.
bool agreesAround(double value) {
  for (const double v : {value, std::nextafter(value, 0.0), std::nextafter(value, HUGE_VAL)}) {
    if (std::isfinite(v) && !agrees(v)) return false;
  }
  return true;
}

// Among subnormals the doubles can be further apart than a unit of the 8th digit. Just
// above 1E-316 a double writes as "1E-316", the double nearest that text lies below
// 1E-316 and writes as "9,9999998E-317": both rules are right, but the text does not
// come back (found by the reading fuzzer). Normal doubles always come back.
TEST(WritingRuleExact, SubnormalsJustAboveAPowerOfTen) {
  const double above = std::bit_cast<double>(std::uint64_t{0x134d762});  // 1.000000033E-316
  const double below = std::bit_cast<double>(std::uint64_t{0x134d761});  // 9.9999998E-317
  EXPECT_EQ(formatNumber(above, ','), "1E-316");
  const ReadResult r = readNumber("1E-316", ',');
  ASSERT_EQ(r.status, ReadStatus::Ok);
  EXPECT_EQ(r.value, below);
  EXPECT_EQ(formatNumber(below, ','), "9,9999998E-317");
  for (const double normal : {DBL_MIN, std::nextafter(1e-300, 1.0), std::nextafter(1e300, 0.0)}) {
    const std::string text = formatNumber(normal, ',');
    EXPECT_EQ(formatNumber(readNumber(text, ',').value, ','), text);
  }
}

// Random bit patterns: every exponent, subnormals and both signs.
TEST(WritingRuleExact, RandomBitPatterns) {
  std::mt19937_64 random(101);
  int tested = 0;
  while (tested < 150000) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    ++tested;
    if (!agrees(value)) return;
  }
}

// Random doubles of the sizes the program shows, 1E-20 to 1E20.
TEST(WritingRuleExact, RandomOrdinaryMagnitudes) {
  std::mt19937_64 random(102);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-20, 20);
  for (int i = 0; i < 350000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    if (!agrees(i % 2 == 0 ? value : -value)) return;
  }
}

// Doubles whose exact value ends in 5 at the 9th significant digit: q / 2^j with
// q x 5^j a 9-digit number ending in 5, times 10^n. They round up; their neighbours,
// a unit of the 17th digit away, round down and up.
TEST(WritingRuleExact, ExactTiesAtTheNinthDigit) {
  std::mt19937_64 random(103);
  int tested = 0;
  while (tested < 50000) {
    const int j = static_cast<int>(random() % 13);
    const std::uint64_t five = static_cast<std::uint64_t>(std::pow(5.0, j));
    const std::uint64_t low = (100'000'000 + five - 1) / five, high = 999'999'999 / five;
    if (low > high) continue;
    std::uint64_t q = low + random() % (high - low + 1);
    if (q % 2 == 0) q = q == high ? q - 1 : q + 1;
    if (q < low || (q * five) % 10 != 5) continue;
    const int n = static_cast<int>(random() % 10);
    // q x 5^n must stay below 2^53 for the product to be exact.
    const double scaled = static_cast<double>(q) * std::pow(5.0, n);
    if (scaled >= 9007199254740992.0) continue;
    const double value = std::ldexp(scaled, n - j);
    ++tested;
    if (!agreesAround(value) || !agreesAround(-value)) return;
  }
}

// Doubles whose exact expansion has 19 significant digits ending in 5 (q / 2^j with q
// odd): the rounding to 18 digits is a true tie, settled to even. Other lengths of the
// same family come along.
TEST(WritingRuleExact, DyadicValuesWithShortExpansions) {
  std::mt19937_64 random(104);
  int ties = 0;
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t q = (random() >> 11) | 1;
    const int j = 1 + static_cast<int>(random() % 24);
    const double value = std::ldexp(static_cast<double>(q), -j);
    Expansion e;
    expand(value, kQuickPrecision, e);
    if (isTieTail(e)) ++ties;
    if (!agrees(value)) return;
  }
  EXPECT_GT(ties, 1000);  // the family does reach the ties at the 18th digit
}

// The double nearest to d1...d8 5 x 10^k for random digits, half of them over the
// whole range and half among ordinary sizes, and its two neighbours: the 18-digit
// rounding lands on ...5000000000 for some of them, just below or just above for the
// others.
TEST(WritingRuleExact, NearestDoublesToNinthDigitTies) {
  std::mt19937_64 random(105);
  std::uniform_int_distribution<int> leading(10'000'000, 99'999'999);
  std::uniform_int_distribution<int> anyExponent(-332, 299);
  std::uniform_int_distribution<int> ordinaryExponent(-28, 12);
  int landing = 0;
  for (int i = 0; i < 100000; ++i) {
    char text[40];
    std::snprintf(text, sizeof text, "%d5e%d", leading(random),
                  i % 2 == 0 ? anyExponent(random) : ordinaryExponent(random));
    const double value = std::strtod(text, nullptr);
    if (value == 0 || !std::isfinite(value)) continue;
    Expansion e;
    expand(value, kQuickPrecision, e);
    bool tie = e.digits[8] == '5';
    for (int d = 9; d < 18 && tie; ++d) tie = e.digits[d] == '0';
    // Rounded to 18 digits the value reads ...5 000000000, for instance, when digits 10
    // to 18 are zeros and the 19th is below 5.
    if (tie && e.digits[18] < '5') ++landing;
    if (!agreesAround(value)) return;
  }
  EXPECT_GT(landing, 1000);
}

// Powers of ten and the values that round up to them, where the form switches.
TEST(WritingRuleExact, AroundPowersOfTen) {
  for (int k = -323; k <= 308; ++k) {
    for (const char* pattern : {"1e%d", "9.99999995e%d", "9.999999949999999e%d", "5e%d"}) {
      char text[40];
      std::snprintf(text, sizeof text, pattern, k);
      const double value = std::strtod(text, nullptr);
      if (value == 0 || !std::isfinite(value)) continue;
      if (!agreesAround(value) || !agreesAround(-value)) return;
    }
  }
}

// ---------------------------------------------------------------------------------
// Reading

// A well-formed text with the given separator, and the same number in std::from_chars'
// syntax (point, no blanks, no plus sign, a digit on each side of the point, no
// exponent when it has no digits).
struct Sample {
  std::string text;
  std::string reference;
  int mantissaDigits;
};

// Random digits, a third of them zeros when `zeros` is set.
std::string digits(std::mt19937_64& random, int count, bool zeros) {
  std::string s(count, '0');
  std::uint64_t pool = 0;
  int left = 0;
  for (char& c : s) {
    if (left == 0) {
      pool = random();
      left = 9;  // 9 draws of 0..29 from 64 bits, nearly uniform
    }
    const int draw = static_cast<int>(pool % 30);
    pool /= 30;
    --left;
    c = static_cast<char>('0' + (zeros && draw < 10 ? 0 : draw % 10));
  }
  return s;
}

int lengthOf(std::mt19937_64& random) {
  switch (random() % 8) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
    case 3:
      return static_cast<int>(random() % 6);
    case 4:
    case 5:
      return static_cast<int>(random() % 20);
    case 6:
      return static_cast<int>(random() % 40);
    default:
      return static_cast<int>(random() % 400);
  }
}

// Blanks, a sign, the integer and fraction digits (at least one of them; the fraction
// comes with the separator), an exponent (letter, sign, digits) and blanks, each part
// present or not at random.
Sample sample(std::mt19937_64& random, char separator) {
  Sample s;
  s.text = std::string(random() % 4, ' ');
  const int sign = static_cast<int>(random() % 3);
  if (sign == 1) s.text += '+';
  if (sign == 2) {
    s.text += '-';
    s.reference += '-';
  }
  const std::string integer = digits(random, lengthOf(random), true);
  std::string fraction;
  const bool point = integer.empty() || random() % 2 == 0;
  if (point) fraction = digits(random, lengthOf(random), true);
  s.mantissaDigits = static_cast<int>(integer.size() + fraction.size());
  s.text += integer;
  if (point) s.text += separator + fraction;
  s.reference += (integer.empty() ? "0" : integer) + "." + (fraction.empty() ? "0" : fraction);

  if (random() % 3 != 0) {
    s.text += random() % 2 == 0 ? 'e' : 'E';
    const int exponentSign = static_cast<int>(random() % 3);
    if (exponentSign == 1) s.text += '+';
    if (exponentSign == 2) s.text += '-';
    if (random() % 8 != 0) {
      // Up to 499 (the digits are taken while their value stays below 500), with
      // leading zeros now and then.
      const int value = static_cast<int>(random() % (random() % 2 == 0 ? 40 : 500));
      const std::string exponent =
          std::string(random() % 4 == 0 ? random() % 5 : 0, '0') + std::to_string(value);
      s.text += exponent;
      s.reference += std::string("e") + (exponentSign == 2 ? "-" : "") + exponent;
    }
  }
  s.text += std::string(random() % 4, ' ');
  return s;
}

// A mantissa of 600 to 3000 digits, in the integer part with an exponent that brings
// it down, or in the fraction after a short integer part.
Sample longSample(std::mt19937_64& random, char separator) {
  Sample s;
  const bool negative = random() % 2 == 0;
  const int length = 600 + static_cast<int>(random() % 2400);
  std::string integer, fraction;
  int exponent = 0;
  if (random() % 2 == 0) {
    integer = digits(random, length, false);
    exponent = -static_cast<int>(random() % 500);
  } else {
    integer = digits(random, static_cast<int>(random() % 20), true);
    fraction = digits(random, length, random() % 2 == 0);
    exponent = static_cast<int>(random() % 400) - 200;
  }
  s.mantissaDigits = static_cast<int>(integer.size() + fraction.size());
  std::string e = "e";
  e += std::to_string(exponent);
  s.text = std::string(negative ? "-" : "") + integer + separator + fraction + e;
  s.reference = std::string(negative ? "-" : "") + (integer.empty() ? "0" : integer) + "." +
                (fraction.empty() ? "0" : fraction) + e;
  return s;
}

// from_chars' answer as the reading rule gives it. Out of range is told apart by the
// C library's strtod: infinite is an overflow, anything else rounds to zero.
ReadResult reference(const std::string& number) {
  double value = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), value);
  EXPECT_EQ(r.ptr, number.data() + number.size()) << number;
  if (r.ec == std::errc()) return {ReadStatus::Ok, value};
  EXPECT_EQ(r.ec, std::errc::result_out_of_range) << number;
  const double tie = std::strtod(number.c_str(), nullptr);
  if (std::isinf(tie)) return {ReadStatus::Overflow, 0};
  return {ReadStatus::Ok, number[0] == '-' ? -0.0 : 0.0};
}

bool sameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool readsAsReference(const Sample& s, char separator) {
  const ReadResult want = reference(s.reference);
  const ReadResult got = readNumber(s.text, separator);
  bool ok = got.status == want.status &&
            (want.status != ReadStatus::Ok || sameDouble(got.value, want.value));
  // Beyond the digits the reading rule keeps, the C library is a second reference.
  if (ok && s.mantissaDigits > 700 && want.status == ReadStatus::Ok) {
    ok = sameDouble(got.value, std::strtod(s.reference.c_str(), nullptr));
  }
  if (!ok) {
    ADD_FAILURE() << '"' << s.text << "\" read with status " << static_cast<int>(got.status)
                  << " as " << got.value << ", expected status " << static_cast<int>(want.status)
                  << " and " << want.value;
  }
  return ok;
}

TEST(ReadingRuleDifferential, WellFormedTextsOfEveryShape) {
  std::mt19937_64 random(201);
  for (int i = 0; i < 100000; ++i) {
    const char separator = i % 2 == 0 ? ',' : '.';
    if (!readsAsReference(sample(random, separator), separator)) return;
  }
}

// The digits past the ones the reading rule keeps still decide the rounding.
TEST(ReadingRuleDifferential, LongMantissas) {
  std::mt19937_64 random(202);
  for (int i = 0; i < 2000; ++i) {
    const char separator = i % 2 == 0 ? ',' : '.';
    if (!readsAsReference(longSample(random, separator), separator)) return;
  }
}

// Exact decimal halfway points between two neighbouring doubles (in long double, where
// they are exact, and printed exactly), over the whole range: the tie itself rounds to
// the even one; the same digits followed, past the 800th digit, by a 1 round away, and
// the digits just below the tie followed by nines round back. The expected doubles are
// known by construction, so this also checks what a reading that keeps only the first
// few hundred digits does with the rest.
TEST(ReadingRuleDifferential, HalfwayPointsWithLongTails) {
  std::mt19937_64 random(203);
  int tested = 0;
  while (tested < 1000) {
    const double below = std::fabs(std::bit_cast<double>(random()));
    const double above = std::nextafter(below, HUGE_VAL);
    if (!std::isfinite(above)) continue;
    ++tested;
    const long double half = (static_cast<long double>(below) + above) / 2;
    char buffer[1300];
    std::snprintf(buffer, sizeof buffer, "%.1200Le", half);
    std::string exact = std::string(1, buffer[0]) + (buffer + 2);
    const std::size_t e = exact.find('e');
    const int order = std::atoi(exact.c_str() + e + 1) + 1;
    exact.resize(exact.find_last_not_of('0', e - 1) + 1);  // to the last nonzero digit

    const double even = (std::bit_cast<std::uint64_t>(below) & 1) == 0 ? below : above;
    const std::string up = exact + std::string(850 - exact.size(), '0') + "1";
    std::string down = exact;
    --down.back();
    down += std::string(850 - down.size(), '9');
    const struct {
      const std::string& digits;
      double value;
    } cases[] = {{exact, even}, {up, above}, {down, below}};
    for (const auto& c : cases) {
      // The separator after a random digit, and the exponent to match, within the
      // form's limit of 499.
      const int point =
          std::clamp(static_cast<int>(random() % (c.digits.size() + 1)), order - 499, order + 499);
      const char separator = random() % 2 == 0 ? ',' : '.';
      const bool negative = random() % 2 == 0;
      std::string text = negative ? "-" : "";
      text += c.digits.substr(0, point) + separator + c.digits.substr(point) + "e" +
              std::to_string(order - point);
      const ReadResult r = readNumber(text, separator);
      const double want = negative ? -c.value : c.value;
      if (r.status != ReadStatus::Ok || !sameDouble(r.value, want)) {
        ADD_FAILURE() << text.substr(0, 60) << "... (" << text.size() << " characters) read as "
                      << r.value << ", expected " << want;
        return;
      }
    }
  }
}

}  // namespace
}  // namespace ampelora::testing
