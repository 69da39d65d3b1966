// SPDX-License-Identifier: GPL-3.0-or-later
// The whole calculation, driven the way a user drives the window: the input bytes are
// a sequence of actions (choose a configuration, a regime, a power-factor form, a
// voltage form, type into a field the user can reach, switch the decimal separator,
// press "Calculer"). After every "Calculer":
//   - it ends in results, in one refusal of one of the row's solvers, or in one error
//     box whose fault the failing solver can raise (or a conversion error quoting one
//     of the fields it reads); the box is the last thing that happens;
//   - a solver that finishes writes exactly its result fields; every text written is
//     a number in the writing rule's form, "+Inf"/"-Inf" in EditTAN, or empty in
//     EditU, so no field ever shows anything but those or the text the user typed;
//   - the results shown agree with each other within the rounding of 8 digits:
//     S² = P² + Q², k = P/S, sin = Q/S, k² + sin² = 1, tan = sin/k, cos and sin of the
//     angle, S = V·I (or 3·V·I) and U = √3·V. A relation whose error bound is
//     dominated by the solver's own rounding, amplified near 0°, 90° or 180°, or by
//     values in the subnormal range, is ill-conditioned and skipped.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/dispatch.h"
#include "config/handlers.h"
#include "numbers/numtext.h"
#include "support/recording_window.h"

namespace {

using namespace ampelora;
using ampelora::testing::Box;
using ampelora::testing::RecordingWindow;

// ---------------------------------------------------------------------------------
// The solvers as the oracle sees them

enum class Solver { PQ, PS, QS, Pk, Qk, Sk, Voltage, Current, Apparent };

struct Row {
  Solver first;
  std::optional<Solver> second;
};

Row rowAt(int position) {
  static constexpr Solver kPower[] = {Solver::PQ, Solver::PS, Solver::Pk,
                                      Solver::QS, Solver::Qk, Solver::Sk};
  if (position < 6) return {kPower[position], std::nullopt};
  if (position < 12) return {kPower[position - 6], Solver::Voltage};
  if (position < 18) return {kPower[position - 12], Solver::Current};
  static constexpr Solver kSecond[] = {Solver::PS, Solver::QS, Solver::Sk};
  return {Solver::Apparent, kSecond[position - 18]};
}

const char* nameOf(Solver s) {
  static constexpr const char* kNames[] = {"SolvePQ",      "SolvePS",      "SolveQS",
                                           "SolvePk",      "SolveQk",      "SolveSk",
                                           "SolveVoltage", "SolveCurrent", "SolveApparent"};
  return kNames[static_cast<int>(s)];
}

bool isPowerFactorSolver(Solver s) { return s == Solver::Pk || s == Solver::Qk || s == Solver::Sk; }

// A field every successful run of the solver writes, and that the other solver of its
// rows never writes.
Field markerOf(Solver s) {
  switch (s) {
    case Solver::PQ:
    case Solver::PS:
    case Solver::QS:
      return Field::K;
    case Solver::Pk:
      return Field::Q;
    case Solver::Qk:
    case Solver::Sk:
      return Field::P;
    case Solver::Voltage:
      return Field::V;
    case Solver::Current:
      return Field::I;
    case Solver::Apparent:
      return Field::S;
  }
  return Field::P;
}

using FieldSet = unsigned;  // one bit per field
constexpr FieldSet bit(Field f) { return 1u << static_cast<unsigned>(f); }
constexpr FieldSet kFactorFields =
    bit(Field::PHI) | bit(Field::K) | bit(Field::SIN) | bit(Field::TAN);

FieldSet writesOf(Solver s, Field typedFactor, bool singlePhase) {
  switch (s) {
    case Solver::PQ:
      return bit(Field::S) | kFactorFields;
    case Solver::PS:
      return bit(Field::Q) | kFactorFields;
    case Solver::QS:
      return bit(Field::P) | kFactorFields;
    case Solver::Pk:
      return bit(Field::Q) | bit(Field::S) | kFactorFields;
    case Solver::Qk:
      return bit(Field::P) | bit(Field::S) | kFactorFields;
    case Solver::Sk:
      return bit(Field::P) | bit(Field::Q) | (kFactorFields & ~bit(typedFactor));
    case Solver::Voltage:
      return bit(Field::V) | bit(Field::U);
    case Solver::Current:
      return bit(Field::I) | (singlePhase ? 0 : bit(Field::V) | bit(Field::U));
    case Solver::Apparent:
      return bit(Field::S) | (singlePhase ? 0 : bit(Field::V) | bit(Field::U));
  }
  return 0;
}

FieldSet readsOf(Solver s, Field typedFactor, Field typedVoltage) {
  switch (s) {
    case Solver::PQ:
      return bit(Field::P) | bit(Field::Q);
    case Solver::PS:
      return bit(Field::P) | bit(Field::S);
    case Solver::QS:
      return bit(Field::Q) | bit(Field::S);
    case Solver::Pk:
      return bit(Field::P) | bit(typedFactor);
    case Solver::Qk:
      return bit(Field::Q) | bit(typedFactor);
    case Solver::Sk:
      return bit(Field::S) | bit(typedFactor);
    case Solver::Voltage:
      return bit(Field::I) | bit(Field::S);
    case Solver::Current:
      return bit(Field::S) | bit(typedVoltage);
    case Solver::Apparent:
      return bit(Field::I) | bit(typedVoltage);
  }
  return 0;
}

std::vector<std::string_view> refusalsOf(Solver s) {
  constexpr std::string_view kPositiveS = "S doit être positive !";
  constexpr std::string_view kRange360 = "Le déphasage doit être compris entre -360° et +360 !";
  constexpr std::string_view kRangeK = "|k| doit être inférieur à 1 !";
  constexpr std::string_view kRangeSin = "Le sinus doit être compris entre -1 et +1 !";
  constexpr std::string_view kCurrent = "Le courant efficace doit être positif !";
  constexpr std::string_view kVoltage = "La tension efficace doit être positive !";
  switch (s) {
    case Solver::PQ:
      return {"P et Q doivent être différents de 0 !"};
    case Solver::PS:
      return {kPositiveS, "S doit être supérieure à |P| !"};
    case Solver::QS:
      return {kPositiveS, "S doit être supérieure à |Q| !"};
    case Solver::Pk:
      return {"P doit être différente de 0 W !",
              kRange360,
              "Le |déphasage| doit être différent de 90° !",
              "Le déphasage doit être compris entre -90° et +90° !",
              "Le déphasage doit être compris entre +90° et +270° !",
              kRangeK,
              "k doit être positif !",
              "k doit être négatif !",
              kRangeSin};
    case Solver::Qk:
      return {"Q doit être différente de 0 var !",
              kRange360,
              "Le déphasage doit être différent !",
              "Le déphasage doit être compris entre 0 et +180° !",
              "Le déphasage doit être compris entre -180° et 0° !",
              kRangeK,
              kRangeSin,
              "Le sinus doit être différent de 0 !",
              "Le sinus doit être positif !",
              "Le sinus doit être négatif !",
              "La tangente doit être différente de 0 !"};
    case Solver::Sk:
      return {kPositiveS, kRange360, kRangeK, kRangeSin};
    case Solver::Voltage:
      return {kCurrent};
    case Solver::Current:
      return {kVoltage};
    case Solver::Apparent:
      return {kCurrent, kVoltage};
  }
  return {};
}

constexpr std::string_view kOverflowBox = "Débordement en virgule flottante.";
constexpr std::string_view kDivisionBox = "Division par zéro en virgule flottante.";
constexpr std::string_view kInvalidBox = "Opération en virgule flottante incorrecte.";

// Overflow is possible everywhere (a typed 1e400 already gives it). Division by zero
// only where a computed divisor can vanish: S in SolvePQ (P² + Q² underflowing to 0
// with P not 0), tan φ in SolveQk. An invalid operation only as 0/0 in SolvePQ, with
// P = 0.
bool mayFault(Solver s, std::string_view box, double p) {
  if (box == kOverflowBox) return true;
  if (box == kDivisionBox) return (s == Solver::PQ && p != 0) || s == Solver::Qk;
  if (box == kInvalidBox) return s == Solver::PQ && p == 0;
  return false;
}

Group groupOf(Field f) {
  switch (f) {
    case Field::P:
      return Group::P;
    case Field::Q:
      return Group::Q;
    case Field::S:
      return Group::S;
    case Field::PHI:
    case Field::K:
    case Field::SIN:
    case Field::TAN:
      return Group::PHI;
    case Field::I:
      return Group::I;
    case Field::V:
    case Field::U:
      return Group::V;
  }
  return Group::P;
}

// ---------------------------------------------------------------------------------
// The window, with the user's typing kept apart from the program's writes

class UserWindow : public RecordingWindow {
 public:
  struct Event {
    bool box;
    Field field;  // for a write
  };

  void setText(Field f, std::string_view t) override;
  void showMessage(std::string_view t) override {
    events.push_back({true, Field::P});
    RecordingWindow::showMessage(t);
  }
  void showError(std::string_view t) override {
    events.push_back({true, Field::P});
    RecordingWindow::showError(t);
  }

  bool reachable(Field f) const {
    const auto& state = field(f);
    return enabled(groupOf(f)) && !state.readOnly && state.enabled && state.visible;
  }

  std::vector<Event> events;
  bool calculating = false;
};

// A text as a C string literal would show it.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
      out += c;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", u);
      out += escape;
    }
  }
  return out + "\"";
}

std::string describe(const UserWindow& w);

[[noreturn]] void fail(const UserWindow& w, const std::string& what) {
  std::fprintf(stderr, "calculation_fuzz: %s\n%s", what.c_str(), describe(w).c_str());
  std::abort();
}

bool isCanonicalNumber(std::string_view text, char separator) {
  const ReadResult r = readNumber(text, separator);
  return r.status == ReadStatus::Ok && formatNumber(r.value, separator) == text;
}

// Every text the program writes: empty (the handlers empty fields; the single-phase
// voltage solver empties EditU), "+Inf"/"-Inf" in EditTAN, or a number in the form of
// the writing rule with the separator of the moment.
void UserWindow::setText(Field f, std::string_view t) {
  const bool ok = (t.empty() && (!calculating || f == Field::U)) ||
                  ((t == "+Inf" || t == "-Inf") && f == Field::TAN) ||
                  isCanonicalNumber(t, decimalSeparator());
  if (!ok) {
    RecordingWindow::setText(f, t);
    fail(*this, "the program writes " + quoted(t) + " into " + objectName(f));
  }
  events.push_back({false, f});
  RecordingWindow::setText(f, t);
}

std::string describe(const UserWindow& w) {
  std::string out;
  for (int p = 0; p < kConfigurationCount; ++p) {
    if (w.checked(w.configurationItem(p))) out += "  configuration " + std::to_string(p) + "\n";
  }
  out += std::string("  regime ") + (w.checked(Item::SinglePhase) ? "single" : "three") +
         "-phase, separator '" + w.decimalSeparator() + "'\n";
  static constexpr const char* kRadios[] = {"PHI", "COS", "SIN", "TAN", "V", "U"};
  out += "  checked radio buttons:";
  for (int r = 0; r < kRadioCount; ++r) {
    if (w.checked(static_cast<Radio>(r))) out += std::string(" ") + kRadios[r];
  }
  out += "\n";
  for (const Field f : kAllFields) {
    out += std::string("  ") + objectName(f) + (w.readOnly(f) ? " (read-only) " : " ") +
           quoted(w.text(f)) + "\n";
  }
  for (const Box& b : w.boxes()) {
    out += std::string("  ") + (b.kind == Box::Message ? "message " : "error ") + quoted(b.text) +
           "\n";
  }
  return out;
}

// ---------------------------------------------------------------------------------
// Agreement of the results

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Half a unit of the 8th significant digit, relative: at most 0.5E-7 / 1.0000000.
constexpr long double kDigits = 5.0000001e-8L;
// A few units of the last place of a double, for the solvers' own roundings.
constexpr long double kUlp = 0x1p-52L;
// Below this a stored double may have lost precision (subnormal range, or a square or
// product that got there).
constexpr long double kTiny = 0x1p-960L;

struct Relation {
  const char* name;
  long double residual;
  long double display;   // bound from the rounding of the texts shown and of doubles
  long double internal;  // bound from the solver's own roundings where amplified
  long double noise;     // the largest relative (or angle) uncertainty involved
};

// How often each relation was checked and skipped, printed at exit when the
// environment variable CALCULATION_FUZZ_STATS is set.
struct Tally {
  std::map<std::string, std::pair<long, long>> relations;  // checked, skipped
  std::map<std::string, long> outcomes;
};

// Null unless the statistics are asked for; never destroyed, so that the report at
// exit can still read it.
Tally* tally() {
  static Tally* const t = [] {
    if (std::getenv("CALCULATION_FUZZ_STATS") == nullptr) return static_cast<Tally*>(nullptr);
    std::atexit([] {
      for (const auto& [name, counts] : tally()->relations) {
        std::fprintf(stderr, "%-16s checked %9ld  skipped %9ld\n", name.c_str(), counts.first,
                     counts.second);
      }
      for (const auto& [name, count] : tally()->outcomes) {
        std::fprintf(stderr, "%9ld  %s\n", count, name.c_str());
      }
    });
    return new Tally;
  }();
  return t;
}

void check(const UserWindow& w, const Relation& r) {
  // Ill-conditioned: a value involved is not known to first order, or the solver's
  // own rounding outweighs the rounding to 8 digits.
  const bool skip = !std::isfinite(r.residual) || !std::isfinite(r.display) ||
                    !std::isfinite(r.internal) || r.noise > 1e-3L || r.internal > r.display;
  if (Tally* t = tally()) ++(skip ? t->relations[r.name].second : t->relations[r.name].first);
  if (skip) return;
  const long double bound = r.display * (1 + 1e-6L) + r.internal;
  if (std::fabs(r.residual) > bound) {
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "results disagree: %s, residual %Lg, bound %Lg", r.name,
                  r.residual, bound);
    fail(w, buffer);
  }
}

bool tiny(long double x) { return x != 0 && std::fabs(x) < kTiny; }

long double numberIn(const UserWindow& w, Field f) {
  const ReadResult r = readNumber(w.text(f), w.decimalSeparator());
  if (r.status != ReadStatus::Ok)
    fail(w, std::string("a result field is not a number: ") + objectName(f));
  return r.value;
}

void checkTriangle(const UserWindow& w, Solver solver, Field typed) {
  const long double P = numberIn(w, Field::P), Q = numberIn(w, Field::Q), S = numberIn(w, Field::S);
  const long double k = numberIn(w, Field::K), sin = numberIn(w, Field::SIN);
  const long double phi = numberIn(w, Field::PHI);
  const std::string tanText = w.text(Field::TAN);
  const bool infinite = tanText == "+Inf" || tanText == "-Inf";
  const long double tan = infinite ? 0 : numberIn(w, Field::TAN);

  // Signs that hold whatever the rounding: S is never negative, and a typed k or sine
  // gives its sign to P or Q and to the tangent (a typed k with P in SolvePk never makes
  // Q negative). Values at the level of rounding noise have no sign to keep (the sine
  // of the double nearest 180 degrees is 1.2E-16, whatever was typed): only those
  // above a billionth of S, or of 1 for the forms, count, and the powers only where S
  // keeps its precision.
  if (S < 0) fail(w, "negative apparent power");
  const bool factorTyped = isPowerFactorSolver(solver);
  const long double noise = 1e-9L;
  const bool powersCount = S >= std::sqrt(kTiny);
  if (factorTyped && typed == Field::K) {
    if (powersCount && P * k < 0 && std::fabs(P) > noise * S) {
      fail(w, "P does not have the sign of the typed k");
    }
    if (powersCount && solver == Solver::Pk && -Q > noise * S) {
      fail(w, "a typed k gives a negative Q");
    }
    if (!infinite && tan * sin * k < 0 && std::fabs(sin) > noise) {
      fail(w, "the tangent does not have the sign of sin / k");
    }
  }
  if (factorTyped && typed == Field::SIN && powersCount && Q * sin < 0 &&
      std::fabs(Q) > noise * S) {
    fail(w, "Q does not have the sign of the typed sine");
  }
  if (infinite != (k == 0)) fail(w, "an infinite tangent and a zero k go together");
  if (infinite && (tanText == "+Inf") != (sin > 0)) {
    fail(w, "the infinite tangent has the sign of sin");
  }

  const long double phiRad = phi * kPi / 180;
  // Uncertainty of the angle the solver worked with, in radians: the conversions
  // between degrees and radians, and for the power pairs the arc sine of a rounded
  // sine, ill-conditioned near ±90°.
  long double delta = 8 * kUlp * std::fabs(phiRad);
  if (!factorTyped) {
    const long double cap = 2 * std::sqrt(kUlp);
    delta += k == 0 ? cap : std::min(4 * kUlp * std::fabs(sin / k), cap);
  }
  // Absolute uncertainty of each form a power-factor solver derives from that angle
  // (the typed form has none, and the exact values of the ±90° branches have none);
  // the power pairs compute the forms from the powers, with none either.
  long double nk = 0, ns = 0, nt = 0;
  if (factorTyped) {
    if (typed != Field::K && k != 0) nk = std::fabs(sin) * delta;
    if (typed != Field::SIN) ns = std::fabs(k) * delta;
    if (typed != Field::TAN && k != 0) nt = delta / (k * k);
  }
  // And of the powers computed from those forms.
  long double nP = 0, nQ = 0, nS = 0;
  if (solver == Solver::Pk) {
    nQ = std::fabs(P) * nt;  // P × tan
    if (S > 0) nS = std::fabs(Q) / S * nQ;
  } else if (solver == Solver::Qk) {
    if (tan != 0) nP = std::fabs(P / tan) * nt;  // Q / tan
    if (typed == Field::TAN) {
      if (S > 0) nS = std::fabs(P) / S * nP;  // the root of P² + Q²
    } else if (k != 0) {
      nS = nP / std::fabs(k) + std::fabs(P) / (k * k) * nk;  // P / k
    }
  } else if (solver == Solver::Sk) {
    nP = S * nk;
    nQ = S * ns;
  }
  // Where a divisor is not even known to first order, no bound holds.
  long double fragile = 0;
  if (k != 0) fragile = std::max(fragile, nk / std::fabs(k));
  if (S > 0) fragile = std::max(fragile, nS / S);
  if (solver == Solver::Qk && tan != 0) fragile = std::max(fragile, nt / std::fabs(tan));

  const long double e = kDigits;
  auto larger = [](long double a, long double b) { return std::max(std::fabs(a), std::fabs(b)); };
  // Relations among the powers: only where S and its square keep full precision.
  if (S >= std::sqrt(kTiny)) {
    check(w, {"S² = P² + Q²", S * S - P * P - Q * Q,
              2 * e * (S * S + P * P + Q * Q) + 8 * kUlp * S * S,
              2 * (S * nS + std::fabs(P) * nP + std::fabs(Q) * nQ), fragile});
    check(w, {"k = P/S", k - P / S, e * std::fabs(k) + 2 * e * std::fabs(P / S) + 4 * kUlp,
              nk + nP / S + std::fabs(P) / (S * S) * nS, fragile});
    check(w, {"sin = Q/S", sin - Q / S, e * std::fabs(sin) + 2 * e * std::fabs(Q / S) + 4 * kUlp,
              ns + nQ / S + std::fabs(Q) / (S * S) * nS, fragile});
  }
  // The power pairs derive the forms from the powers.
  if (factorTyped || S >= std::sqrt(kTiny)) {
    check(w, {"k² + sin² = 1", k * k + sin * sin - 1, 2 * e * (k * k + sin * sin) + 8 * kUlp,
              2 * (std::fabs(k) * nk + std::fabs(sin) * ns), delta});
    if (!infinite && !tiny(k) && !tiny(sin) && !tiny(tan)) {
      check(w, {"tan = sin/k", tan - sin / k,
                e * std::fabs(tan) + 2 * e * std::fabs(sin / k) + 4 * kUlp * larger(tan, sin / k),
                nt + ns / std::fabs(k) + std::fabs(sin) / (k * k) * nk, fragile});
    }
    check(w, {"cos φ = k", std::cos(phiRad) - k,
              std::fabs(sin) * e * std::fabs(phiRad) + e * std::fabs(k) + 8 * kUlp,
              std::fabs(sin) * delta, delta});
    check(w, {"sin φ = sin", std::sin(phiRad) - sin,
              std::fabs(k) * e * std::fabs(phiRad) + e * std::fabs(sin) + 8 * kUlp,
              std::fabs(k) * delta, delta});
  }
}

void checkVoltage(const UserWindow& w, bool singlePhase) {
  const long double S = numberIn(w, Field::S), I = numberIn(w, Field::I);
  const long double V = numberIn(w, Field::V);
  const long double m = singlePhase ? 1 : 3;
  const long double e = kDigits;
  // A quotient or product below the double range is stored as 0: I = S/V, V = S/I or
  // S = V·I underflowing. Such a zero is right exactly when the value it stands for,
  // computed from the other two in the wider range of long double, is that small.
  if (S == 0 || V == 0 || I == 0) {
    const long double exact = S == 0 ? m * V * I : V == 0 ? S / (m * I) : S / (m * V);
    if (!std::isfinite(exact) || std::fabs(exact) >= kTiny) {
      fail(w, singlePhase ? "results disagree: S = V·I, with a zero"
                          : "results disagree: S = 3·V·I, with a zero");
    }
    return;
  }
  if (tiny(S) || tiny(I) || tiny(V) || tiny(m * V * I)) return;
  check(w, {singlePhase ? "S = V·I" : "S = 3·V·I", S - m * V * I,
            e * std::fabs(S) + 2 * e * std::fabs(m * V * I) + 8 * kUlp * std::fabs(S), 0, 0});
  if (singlePhase) return;
  const long double U = numberIn(w, Field::U);
  const long double root3 = std::sqrt(3.0L);
  check(w, {"U = √3·V", U - root3 * V,
            e * std::fabs(U) + e * root3 * std::fabs(V) + 8 * kUlp * std::fabs(U), 0, 0});
}

// ---------------------------------------------------------------------------------
// One press of "Calculer"

Field typedFactorOf(const UserWindow& w) {
  static constexpr Radio kRadios[] = {Radio::PHI, Radio::COS, Radio::SIN, Radio::TAN};
  static constexpr Field kFields[] = {Field::PHI, Field::K, Field::SIN, Field::TAN};
  int checked = 0, writable = 0;
  Field typed = Field::PHI;
  for (int m = 0; m < 4; ++m) {
    if (w.checked(kRadios[m])) {
      ++checked;
      typed = kFields[m];
    }
    if (!w.readOnly(kFields[m])) ++writable;
  }
  if (checked != 1 || writable != 1 || w.readOnly(typed)) {
    fail(w, "the power-factor form is not one checked button with its one writable field");
  }
  return typed;
}

Field typedVoltageOf(const UserWindow& w) {
  if (w.checked(Radio::V) == w.checked(Radio::U) || w.readOnly(Field::V) != w.checked(Radio::U) ||
      w.readOnly(Field::U) != w.checked(Radio::V)) {
    fail(w, "the voltage form is not one checked button with its one writable field");
  }
  if (w.checked(Item::SinglePhase) && !w.checked(Radio::V)) fail(w, "single-phase with U typed");
  return w.checked(Radio::V) ? Field::V : Field::U;
}

// Presses "Calculer" and checks what it did.
void calculateAndCheck(UserWindow& w, Store& store) {
  int position = -1;
  for (int p = 0; p < kConfigurationCount; ++p) {
    if (!w.checked(w.configurationItem(p))) continue;
    if (position >= 0) fail(w, "two configurations checked");
    position = p;
  }
  if (position < 0) fail(w, "no configuration checked");
  if (w.checked(Item::SinglePhase) == w.checked(Item::ThreePhase))
    fail(w, "not one regime checked");
  const Field typedFactor = typedFactorOf(w);
  const Field typedVoltage = typedVoltageOf(w);
  const bool singlePhase = w.checked(Item::SinglePhase);
  const Row row = rowAt(position);

  w.clearRecords();
  w.events.clear();
  w.calculating = true;
  ampelora::calculate(w, store);
  w.calculating = false;

  FieldSet written = 0;
  int boxes = 0;
  for (std::size_t i = 0; i < w.events.size(); ++i) {
    if (w.events[i].box) {
      ++boxes;
      if (i + 1 != w.events.size()) fail(w, "the calculation goes on after a box");
    } else {
      written |= bit(w.events[i].field);
    }
  }
  if (boxes > 1) fail(w, "more than one box");

  const bool firstDone = (written & bit(markerOf(row.first))) != 0;
  const bool secondDone = row.second && (written & bit(markerOf(*row.second))) != 0;
  if (!firstDone && written != 0) fail(w, "fields written by a solver that did not finish");
  FieldSet expected = firstDone ? writesOf(row.first, typedFactor, singlePhase) : 0;
  if (secondDone) expected |= writesOf(*row.second, typedFactor, singlePhase);
  if (written != expected) fail(w, "the fields written are not the results of the solvers run");

  if (boxes == 0) {
    if (!firstDone || (row.second && !secondDone)) fail(w, "a solver ended without a box");
  } else {
    const Box& box = w.boxes().back();
    if (firstDone && !row.second) fail(w, "a box after the only solver finished");
    if (secondDone) fail(w, "a box after both solvers finished");
    const Solver failing = firstDone ? *row.second : row.first;
    if (box.kind == Box::Message) {
      const auto refusals = refusalsOf(failing);
      if (std::find(refusals.begin(), refusals.end(), box.text) == refusals.end()) {
        fail(w, std::string("a message that ") + nameOf(failing) + " does not show");
      }
    } else if (!mayFault(failing, box.text,
                         readNumber(w.text(Field::P), w.decimalSeparator()).value)) {
      bool quotes = false;
      const FieldSet reads = readsOf(failing, typedFactor, typedVoltage);
      for (const Field f : kAllFields) {
        if ((reads & bit(f)) == 0) continue;
        const std::string text = w.text(f);
        if (box.text == "'" + text + "' n'est pas une valeur en virgule flottante correcte." &&
            readNumber(text, w.decimalSeparator()).status == ReadStatus::ConversionError) {
          quotes = true;
        }
      }
      if (!quotes) fail(w, std::string("an error box that ") + nameOf(failing) + " cannot raise");
    }
  }

  if (Tally* t = tally()) {
    std::string outcome = "results";
    if (boxes != 0) {
      const Box& box = w.boxes().back();
      outcome = box.kind == Box::Message ? "message " + box.text
                : box.text[0] == '\''    ? "error: conversion"
                                         : "error " + box.text;
    }
    ++t->outcomes[outcome];
  }
  const Solver power = row.first == Solver::Apparent ? *row.second : row.first;
  const bool powerDone = row.first == Solver::Apparent ? secondDone : firstDone;
  if (powerDone) checkTriangle(w, power, typedFactor);
  const bool voltageDone = row.first == Solver::Apparent ? firstDone : secondDone;
  if (voltageDone) checkVoltage(w, singlePhase);
}

// ---------------------------------------------------------------------------------
// Decoding the input

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Numbers at the edges of the solvers' ranges and of the double range, and texts that
// are not numbers; written with the comma, typed with the separator of the moment.
constexpr const char* kWords[] = {"0",
                                  "-0",
                                  "1",
                                  "-1",
                                  "2",
                                  "3",
                                  "4",
                                  "5",
                                  "10",
                                  "100",
                                  "1000",
                                  "230",
                                  "400",
                                  "0,5",
                                  "-0,5",
                                  "0,6",
                                  "-0,6",
                                  "0,8",
                                  "-0,8",
                                  "0,75",
                                  "-0,75",
                                  "1,5",
                                  "0,99999999",
                                  "-0,99999999",
                                  "30",
                                  "45",
                                  "60",
                                  "90",
                                  "-90",
                                  "120",
                                  "150",
                                  "180",
                                  "-180",
                                  "200",
                                  "270",
                                  "-270",
                                  "300",
                                  "-300",
                                  "359,99",
                                  "360",
                                  "-360",
                                  "89,999999",
                                  "1E-7",
                                  "1e-16",
                                  "1e16",
                                  "1e154",
                                  "1e155",
                                  "1e200",
                                  "-1e200",
                                  "1e300",
                                  "1e306",
                                  "1e308",
                                  "1,7976931E308",
                                  "1e-300",
                                  "1e-310",
                                  "4,9406565E-324",
                                  "2,2250739E-308",
                                  "1e400",
                                  "1e5000",
                                  "1e-400",
                                  "",
                                  " ",
                                  ",",
                                  "-,",
                                  "abc",
                                  "1.5",
                                  " 1,5 ",
                                  "1e",
                                  "+3",
                                  "3e-5",
                                  "1,00000001",
                                  "0,000001"};

std::string withSeparator(std::string text, char separator) {
  for (char& c : text) {
    if (c == ',') c = separator;
  }
  return text;
}

// A decimal number from the bytes: sign, up to 19 digits with the separator somewhere
// or nowhere, and an exponent or none.
std::string numberFrom(Bytes& in, char separator) {
  const std::uint8_t shape = in.next();
  std::uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa = mantissa << 8 | in.next();
  std::string digits = std::to_string(mantissa % 10'000'000'000'000'000'000u);
  const std::size_t keep = 1 + in.next() % 19;
  if (digits.size() > keep) digits.resize(keep);
  const std::size_t point = in.next() % (digits.size() + 2);
  if (point <= digits.size()) digits.insert(point, 1, separator);
  std::string text = (shape & 1) != 0 ? "-" + digits : digits;
  if ((shape & 2) != 0) {
    const int high = in.next();
    const int exponent = (high << 8 | in.next()) % 681 - 340;
    text += "e" + std::to_string(exponent);
  }
  return text;
}

std::string textFrom(Bytes& in, const UserWindow& w) {
  switch (in.next() % 4) {
    case 0:
      return withSeparator(kWords[in.next() % std::size(kWords)], w.decimalSeparator());
    case 1:
      return numberFrom(in, w.decimalSeparator());
    case 2: {
      std::string raw(in.next() % 24, ' ');
      for (char& c : raw) c = static_cast<char>(in.next());
      return raw;
    }
    default:
      return w.text(kAllFields[in.next() % std::size(kAllFields)]);  // copy and paste
  }
}

void click(UserWindow& w, Radio r) {
  const Group g = r == Radio::V || r == Radio::U ? Group::V : Group::PHI;
  const auto& state = w.radio(r);
  if (w.enabled(g) && state.enabled && state.visible) w.clickRadio(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  UserWindow w;
  Store store;
  constexpr int kMaxActions = 64;
  for (int action = 0; action < kMaxActions && !in.empty(); ++action) {
    switch (in.next() % 8) {
      case 0:
        menuItemClicked(w, static_cast<Item>(in.next() % kConfigurationCount));
        break;
      case 1:
        menuItemClicked(w, (in.next() & 1) != 0 ? Item::SinglePhase : Item::ThreePhase);
        break;
      case 2:
        click(w, static_cast<Radio>(in.next() % 4));
        break;
      case 3:
        click(w, (in.next() & 1) != 0 ? Radio::U : Radio::V);
        break;
      case 4:
      case 5: {
        std::vector<Field> reachable;
        for (const Field f : kAllFields) {
          if (w.reachable(f)) reachable.push_back(f);
        }
        const Field f = reachable.empty() ? Field::P : reachable[in.next() % reachable.size()];
        std::string text = textFrom(in, w);
        if (!reachable.empty()) w.type(f, std::move(text));
        break;
      }
      case 6:
        calculateAndCheck(w, store);
        break;
      default:
        w.setDecimalSeparator(w.decimalSeparator() == ',' ? '.' : ',');
        break;
    }
  }
  calculateAndCheck(w, store);
  return 0;
}
