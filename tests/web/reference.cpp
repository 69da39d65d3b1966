// SPDX-License-Identifier: GPL-3.0-or-later
// The native side of the web build's differential test: draws `count` calculations
// from `seed`, runs them in order on one headless window (as the page runs them on
// one module, so that what a calculation leaves behind carries over alike) and
// writes each as two lines: the request, then what the window shows.
//
//   request: single-phase, configuration, power-factor form, voltage form, separator
//            (its character code), then field:text for each typed field
//   shown:   outcome, the ten fields' texts, then kind:text for each box
//
// Fields are tab-separated; a backslash, tab or newline in a text is written \\, \t
// or \n.
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "headless/headless_window.h"

namespace {

using namespace ampelora;

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

class Draw {
 public:
  explicit Draw(std::uint64_t seed) : random_(seed) {}

  int below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
  template <std::size_t N>
  const char* pick(const std::array<const char*, N>& texts) {
    return texts[static_cast<std::size_t>(below(N))];
  }

  // A few significant digits at a small order: the numbers people type, whose
  // products often land exactly halfway between two 8-digit texts.
  std::string ordinary(int lowOrder, int highOrder) {
    std::string digits = std::to_string(1 + below(9));
    for (int n = below(7); n > 0; --n) digits += static_cast<char>('0' + below(10));
    return scientific(digits, lowOrder + below(highOrder - lowOrder + 1));
  }

  // Any double of a range of binary exponents, with all its 17 digits.
  std::string full(int lowExponent, int highExponent) {
    const double fraction = 0.5 + static_cast<double>(random_() >> 11) * 0x1p-54;
    const double value = std::ldexp(fraction, lowExponent + below(highExponent - lowExponent + 1));
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
  }

  // 21 to 40 digits of the point halfway between two neighbouring doubles: too near it
  // for the reading rule's fast paths, so the C library's conversion decides.
  std::string nearHalfway() {
    const double d =
        std::ldexp(0.5 + static_cast<double>(random_() >> 11) * 0x1p-54, below(2000) - 1000);
    const long double halfway = (static_cast<long double>(d) + std::nextafter(d, HUGE_VAL)) / 2;
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.*Le", 20 + below(20), halfway);
    return buffer;
  }

  // digits as d.ddd x 10^order, written in one of the forms people use. (Built by
  // appending: GCC 12 warns wrongly on "literal" + std::string at -O3.)
  std::string scientific(const std::string& digits, int order) {
    const std::size_t count = digits.size();
    std::string text;
    if (below(3) == 0 || order > 12 || order < -8) {
      text += digits[0];
      if (count > 1) text.append(".").append(digits, 1);
      text += chance(50) ? 'E' : 'e';
      text += std::to_string(order);
    } else if (order < 0) {  // plain: the point moved by the order
      text.append("0.").append(static_cast<std::size_t>(-order - 1), '0').append(digits);
    } else if (static_cast<std::size_t>(order) + 1 >= count) {
      text.append(digits).append(static_cast<std::size_t>(order) + 1 - count, '0');
    } else {
      text.append(digits, 0, static_cast<std::size_t>(order) + 1)
          .append(".")
          .append(digits, static_cast<std::size_t>(order) + 1);
    }
    return text;
  }

  // A magnitude of any kind: ordinary, extreme (near the largest double or the
  // smallest normal one), denormal, one whose square is denormal, a full double, or
  // one on the edge between two doubles.
  std::string magnitude() {
    switch (below(10)) {
      case 0:
        return ordinary(280, 308);
      case 1:
        return ordinary(-308, -280);
      case 2:
        return ordinary(-324, -309);
      case 3:
        return full(-1074, 1024);
      case 4:
        return full(-60, 60);
      case 5:  // squares in the denormals: the root of the extended sum
        return ordinary(-165, -150);
      case 6:
        return nearHalfway();
      default:
        return ordinary(-6, 9);
    }
  }

  // The text with a minus sign in front, `percent` times in a hundred.
  std::string maybeNegative(int percent, const std::string& text) {
    std::string out = chance(percent) ? "-" : "";
    out += text;
    return out;
  }

  std::string signedValue(int negativePercent) {
    return maybeNegative(negativePercent, magnitude());
  }

  std::string angle() {
    static constexpr std::array<const char*, 18> kAngles{"0",
                                                         "30",
                                                         "45",
                                                         "60",
                                                         "90",
                                                         "-90",
                                                         "180",
                                                         "-180",
                                                         "270",
                                                         "-270",
                                                         "360",
                                                         "-360",
                                                         "89.999999999999",
                                                         "120",
                                                         "-150",
                                                         "1e-300",
                                                         "359.9999",
                                                         "135"};
    switch (below(4)) {
      case 0:
        return pick(kAngles);
      case 1:
        return maybeNegative(50, full(-20, 9));
      default:
        return maybeNegative(50, ordinary(-3, 2));
    }
  }

  // A cosine or sine: mostly within [-1, 1].
  std::string unitValue() {
    static constexpr std::array<const char*, 14> kValues{
        "0",           "1",         "-1",     "0.5",     "-0.5",
        "0.85",        "-0.85",     "1e-300", "-1e-310", "0.9999999999999999",
        "-0.99999999", "1.0000001", "0.1",    "2"};
    switch (below(4)) {
      case 0:
        return pick(kValues);
      case 1:
        return maybeNegative(50, full(-1074, 0));
      default:
        return maybeNegative(50, ordinary(-8, -1));
    }
  }

  std::string tangent() {
    static constexpr std::array<const char*, 8> kValues{
        "0", "1", "-1", "1e300", "-1e-300", "1.7976931348623157e308", "1e-320", "-3"};
    if (chance(20)) return pick(kValues);
    return signedValue(40);
  }

  // Now and then a text that is not a number, or out of range.
  std::string maybeBroken(std::string text) {
    static constexpr std::array<const char*, 9> kBroken{"",  "abc",  "1e999",  "-1e400", "1..2",
                                                        "-", " 12 ", "1e-999", "12a"};
    return chance(1) ? pick(kBroken) : text;
  }

 private:
  std::mt19937_64 random_;
};

std::string withSeparator(std::string text, char separator) {
  if (separator == ',')
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}

struct Case {
  bool singlePhase;
  int configuration;
  int factorForm;   // 0 angle, 1 cosine, 2 sine, 3 tangent
  int voltageForm;  // 0 V, 1 U
  char separator;
  std::vector<std::pair<Field, std::string>> inputs;
};

Case drawCase(Draw& d) {
  Case c{};
  c.singlePhase = d.chance(50);
  c.configuration = d.below(kConfigurationCount);
  c.factorForm = d.below(4);
  c.voltageForm = c.singlePhase ? 0 : d.below(2);
  c.separator = d.chance(10) ? ',' : '.';
  const KnownQuantities k = HeadlessWindow::known(c.configuration);
  auto add = [&](Field f, std::string text) {
    text = d.maybeBroken(std::move(text));
    // Once in a while the other separator than the window's.
    if (!d.chance(1)) text = withSeparator(std::move(text), c.separator);
    c.inputs.emplace_back(f, std::move(text));
  };
  if (k.p) add(Field::P, d.signedValue(30));
  if (k.q) add(Field::Q, d.signedValue(30));
  if (k.s) add(Field::S, d.signedValue(3));
  if (k.k) {
    switch (c.factorForm) {
      case 0:
        add(Field::PHI, d.angle());
        break;
      case 1:
        add(Field::K, d.unitValue());
        break;
      case 2:
        add(Field::SIN, d.unitValue());
        break;
      default:
        add(Field::TAN, d.tangent());
        break;
    }
  }
  if (k.i) add(Field::I, d.signedValue(3));
  if (k.v) add(c.voltageForm == 0 ? Field::V : Field::U, d.signedValue(3));
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_reference COUNT SEED\n");
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  Draw draw(std::strtoull(argv[2], nullptr, 10));
  HeadlessWindow window;
  std::string out;
  for (long n = 0; n < count; ++n) {
    Case c = drawCase(draw);
    if (n == 0) {
      // S x k on a double-rounding edge: the extended product must be rounded once
      // to 64 bits before it is rounded to double (P = -6.5689572E25).
      c = {true, static_cast<int>(Item::SkI),
           1,    0,
           '.',  {{Field::S, "7.728185e25"}, {Field::K, "-0.85"}, {Field::I, "1000"}}};
    }
    window.setDecimalSeparator(c.separator);
    std::vector<HeadlessWindow::Input> inputs;
    for (const auto& [field, text] : c.inputs) inputs.push_back({field, text});
    HeadlessWindow::Request request;
    request.singlePhase = c.singlePhase;
    request.configuration = c.configuration;
    request.factorForm = static_cast<Radio>(static_cast<int>(Radio::PHI) + c.factorForm);
    request.voltageForm = c.voltageForm == 0 ? Radio::V : Radio::U;
    request.inputs = inputs;
    const int outcome = static_cast<int>(window.calculate(request));

    out = std::to_string(c.singlePhase) + '\t' + std::to_string(c.configuration) + '\t' +
          std::to_string(c.factorForm) + '\t' + std::to_string(c.voltageForm) + '\t' +
          std::to_string(static_cast<int>(c.separator));
    for (const auto& [field, text] : c.inputs)
      out += '\t' + std::to_string(static_cast<int>(field)) + ':' + escaped(text);
    out += '\n' + std::to_string(outcome);
    for (Field f : kAllFields) out += '\t' + escaped(window.shown(f));
    for (const ShownBox& box : window.boxes())
      out += '\t' + std::to_string(static_cast<int>(box.kind)) + ':' + escaped(box.text);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
