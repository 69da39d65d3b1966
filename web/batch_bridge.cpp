// SPDX-License-Identifier: GPL-3.0-or-later
// Load lists for the browser page: ampelora-calc's batch code (the load-list library) on
// files of the module's file system, which the page's run function fills and empties,
// with the options given one by one as the page's controls hold them. A run is taken a
// few records at a time, so that its caller can answer between them; its result comes
// back as the output's bytes (the file) and as data for the table. Loaded on demand,
// apart from the window's module.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "calculator/failure.h"
#include "headless/correction.h"
#include "headless/json_writer.h"
#include "loadlist/bank_report.h"
#include "loadlist/list_run.h"
#include "loadlist/option_values.h"
#include "loadlist/output_columns.h"
#include "loadlist/system_error.h"
#include "loadlist/table_capture.h"

namespace {

using namespace ampelora;
using namespace ampelora::loadlist;

// The run under way, between ampelora_list_begin() and ampelora_list_end().
struct Session {
  std::FILE* in = nullptr;
  std::FILE* out = nullptr;
  std::FILE* err = nullptr;  // standard error, into `errors`
  char* errors = nullptr;
  std::size_t errorsSize = 0;
  std::unique_ptr<TableCapture> table;
  std::unique_ptr<ListRun> run;
  int status = 0;
  std::string usage;  // the usage error that stopped the run before it began

  ~Session() {
    run.reset();  // the output written out before its file closes
    for (std::FILE* f : {in, out, err})
      if (f != nullptr) std::fclose(f);
    std::free(errors);
  }
};

std::unique_ptr<Session>& session() {
  static std::unique_ptr<Session> s;
  return s;
}

// The input's name in messages: the file's own name, without folders; a name that
// says nothing, or would read as standard input, is "liste.csv".
std::string listName(std::string_view name) {
  if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  if (name.empty() || name == "." || name == ".." || name == "-") return "liste.csv";
  return std::string(name);
}

std::string_view text(const char* t) { return t != nullptr ? t : ""; }

// The options as the page's controls hold them, read in the order ampelora-calc's
// arguments gave them: ks is read with a total only, the step, the rated voltage and
// the frequency with a target only, as the page offers them. Returns the first usage
// error, or "".
std::string readOptions(BatchOptions& options, bool total, std::string_view ks,
                        std::string_view target, std::string_view stepText,
                        std::string_view ratedText, std::string_view frequencyText,
                        std::string_view unitsText) {
  options.total = total;
  if (total && !(ks = trimmedOption(ks)).empty()) {
    const OptionValue k = simultaneityFactor(ks);
    if (!k.value) return k.error;
    options.ks = *k.value;
  }
  if (!(target = trimmedOption(target)).empty()) {
    const OptionValue k = targetFactor(target);
    if (!k.value) return k.error;
    options.correction = CorrectionTarget{*k.value, 50};
    if (const std::string_view t = trimmedOption(stepText); !t.empty()) {
      const OptionValue q = step(t);
      if (!q.value) return q.error;
      options.purchase.step = q.value;
    }
    if (const std::string_view t = trimmedOption(ratedText); !t.empty()) {
      const OptionValue u = ratedVoltage(t);
      if (!u.value) return u.error;
      options.purchase.ratedVoltage = u.value;
    }
    if (const std::string_view t = trimmedOption(frequencyText); !t.empty()) {
      const OptionValue f = frequency("--f", t);
      if (!f.value) return f.error;
      options.correction->frequency = *f.value;
    }
  }
  if (!unitsText.empty()) {
    const UnitsValue u = units(unitsText);
    if (!u.error.empty()) return u.error;
    options.engineering = u.engineering;
  }
  return {};
}

void cells(JsonWriter& json, const std::vector<std::string>& texts) {
  json.beginArray();
  for (const std::string& t : texts) json.string(t);
  json.endArray();
}

// The run's result; see ampelora_list_end().
std::string resultJson(Session& s) {
  std::string messages;
  if (!s.usage.empty()) messages = "ampelora-calc: " + s.usage + "\n";
  if (s.err != nullptr && std::fflush(s.err) == 0 && s.errors != nullptr)
    messages.append(s.errors, s.errorsSize);
  JsonWriter json;
  json.beginObject().member("status", s.status).member("messages", messages);
  const TableCapture* table = s.table.get();
  json.key("header");
  cells(json, table != nullptr ? table->header() : std::vector<std::string>());
  json.key("rows").beginArray();
  if (table != nullptr)
    for (const TableCapture::Row& row : table->rows()) {
      json.beginObject().member("status", row.status).key("cells");
      cells(json, row.cells);
      json.endObject();
    }
  json.endArray();
  json.member("rowCount", table != nullptr ? table->rowCount() : 0)
      .member("ok", table != nullptr ? table->ok() : 0)
      .member("notOk", table != nullptr ? table->notOk() : 0);
  json.key("total");
  if (table != nullptr && !table->total().empty())
    cells(json, table->total());
  else
    json.null();
  const bool message = table != nullptr && table->messageColumn() != std::string::npos;
  json.member("messageColumn", message ? static_cast<long long>(table->messageColumn()) : -1LL);
  return json.endObject().take();
}

}  // namespace

namespace {

// The bank of a load (the window's last calculation), from the page's texts of the options
// (empty: not given), read and refused as ampelora-calc reads its options:
// {"status": "ok", "lines": the report's lines from "Compensation vers k = …" on,
//  "bank": the bank's values by their JSON keys (SI units),
//  "corrected": {"Q": the reactive power once corrected, "S": the apparent power's text
//  with its unit}, present when the load has one}
// or {"status": "usage" (an option's text refused), "error" (a capacitance beyond the
// doubles) or "none" (no calculation to size a bank for), "message": what to show}.
std::string bankJson(const std::optional<Load>& load, char separator, std::string_view targetText,
                     std::string_view frequencyText, std::string_view stepText,
                     std::string_view ratedText) {
  using namespace loadlist;
  JsonWriter json;
  const auto failure = [&json](const char* status, const std::string& message) {
    return json.beginObject()
        .member("status", status)
        .member("message", message)
        .endObject()
        .take();
  };
  if (!load) return failure("none", "");

  // In the order the command line's options are read: the first refused is told.
  targetText = trimmedOption(targetText);
  if (targetText.empty()) return failure("usage", "Indiquer le facteur de puissance visé.");
  OptionValue k = targetFactor(targetText);
  if (!k.value) return failure("usage", k.error);
  CorrectionTarget target{*k.value, 50};
  Purchase purchase;
  if (const std::string_view text = trimmedOption(frequencyText); !text.empty()) {
    OptionValue f = frequency("--f", text);
    if (!f.value) return failure("usage", f.error);
    target.frequency = *f.value;
  }
  if (const std::string_view text = trimmedOption(stepText); !text.empty()) {
    OptionValue q = step(text);
    if (!q.value) return failure("usage", q.error);
    purchase.step = q.value;
  }
  if (const std::string_view text = trimmedOption(ratedText); !text.empty()) {
    OptionValue u = ratedVoltage(text);
    if (!u.value) return failure("usage", u.error);
    purchase.ratedVoltage = u.value;
  }

  const Bank bank = correction(*load, target, purchase);
  if (bank.overflow) return failure("error", faultText(FaultKind::Overflow));
  const std::string report = bankReport(bank, target, purchase, separator);
  json.beginObject().member("status", "ok").key("lines").beginArray();
  for (std::size_t start = 0; start < report.size();) {
    const std::size_t end = report.find('\n', start);
    json.string(std::string_view(report).substr(start, end - start));
    start = end + 1;
  }
  json.endArray().key("bank").beginObject();
  for (int c = 0; c < kBankColumnCount; ++c)
    if (const std::optional<double> v = bankValue(bank, static_cast<BankColumn>(c)))
      json.member(kBankKeys[static_cast<std::size_t>(c)], *v);
  json.endObject();
  if (bank.Qafter && bank.Safter)
    json.key("corrected")
        .beginObject()
        .member("Q", *bank.Qafter)
        .member("S", apparentPowerAfter(bank, separator))
        .endObject();
  return json.endObject().take();
}

}  // namespace

extern "C" {

// Starts a load list read from the file `input` and written to the file `output` (the
// bytes ampelora-calc writes), its messages naming it `name`:
//   separator    LC_NUMERIC's decimal separator, '.' or ',' (tab-separated files take it)
//   singlePhase  the regime of rows without one: 1 single-phase, 0 three-phase
//   total, ks    the installation's total row (1) and its simultaneity factor's text
//   target, step, rated, frequency   the bank's target power factor, step, rated
//                voltage and frequency, as texts ("0,95", "5kvar", "440", "50")
//   units        "si" or "eng" (empty: si)
//   json         1 for JSON Lines instead of CSV
//   rows         how many rows the result keeps as data for a table
// Texts are UTF-8, empty when not given, read as ampelora-calc reads its options. Returns
// 0 once started, or 2 for a usage error or an input or output that cannot be opened;
// either way ampelora_list_end() gives the result. A run started before and not ended is
// dropped.
int ampelora_list_begin(const char* input, const char* output, const char* name, int separator,
                        int singlePhase, int total, const char* ks, const char* target,
                        const char* step, const char* rated, const char* frequency,
                        const char* units, int json, int rows) {
  std::unique_ptr<Session>& s = session();
  s = std::make_unique<Session>();
  BatchOptions options;
  options.singlePhase = singlePhase != 0;
  options.localeSeparator = static_cast<char>(separator);
  options.json = json != 0;
  options.name = listName(text(name));
  s->usage = readOptions(options, total != 0, text(ks), text(target), text(step), text(rated),
                         text(frequency), text(units));
  if (!s->usage.empty()) {
    s->status = 2;
    return 2;
  }
  s->in = std::fopen(text(input).data(), "rb");
  s->out = std::fopen(text(output).data(), "wb");
  s->err = open_memstream(&s->errors, &s->errorsSize);
  if (s->in == nullptr || s->out == nullptr || s->err == nullptr) {
    s->usage = "« " + options.name + " » : " + systemError(errno);
    s->status = 2;
    return 2;
  }
  s->table = std::make_unique<TableCapture>(static_cast<std::size_t>(rows > 0 ? rows : 0));
  s->run = std::make_unique<ListRun>(s->in, s->out, s->err, options, s->table.get());
  return 0;
}

// Runs up to `records` more records of the run under way. Returns 1 while records are
// left, 0 once the run is over.
int ampelora_list_step(int records) {
  Session* s = session().get();
  if (s == nullptr || !s->run) return 0;
  if (s->run->step(static_cast<std::size_t>(records > 0 ? records : 1))) return 1;
  s->status = s->run->status();
  if (std::fflush(s->out) != 0) s->status = 1;
  s->run.reset();
  return 0;
}

// Ends the run (one not over is dropped where it stands) and gives its result:
// {"status": the exit status (0 every row ok, 1 some not, 2 unusable),
//  "messages": what ampelora-calc writes to standard error,
//  "header": the output's column names,
//  "rows": [{"status": "ok", "refused" or "error", "cells": [...]}, ...] the first rows,
//  "rowCount", "ok", "notOk": how many rows the output holds, and of them ok and not,
//  "total": the total row's cells or null, "messageColumn": the message's column or -1}.
// The cells are the texts written, before any quoting or encoding.
const char* ampelora_list_end() {
  static std::string reply;
  std::unique_ptr<Session>& s = session();
  if (!s) s = std::make_unique<Session>();
  if (s->run) {
    s->run.reset();
    s->status = 1;
  }
  reply = resultJson(*s);
  s.reset();
  return reply.c_str();
}

// The capacitor bank of the load the window's last calculation gave: its P, Q, V and U
// (NaN for a voltage not known, as for a calculation without P or Q) and regime, with
// `separator` the window's decimal separator, and the options' texts as the page's
// fields hold them (empty: not given). See bankJson().
const char* ampelora_bank(double p, double q, double v, double u, int singlePhase, int separator,
                          const char* target, const char* frequency, const char* step,
                          const char* rated) {
  using namespace ampelora;
  static std::string reply;
  const auto known = [](double x) { return std::isnan(x) ? std::nullopt : std::optional(x); };
  std::optional<Load> load;
  if (known(p) && known(q)) load = Load{p, q, known(v), known(u), singlePhase != 0};
  const auto text = [](const char* t) { return std::string_view(t != nullptr ? t : ""); };
  reply = bankJson(load, static_cast<char>(separator), text(target), text(frequency), text(step),
                   text(rated));
  return reply.c_str();
}

}  // extern "C"
