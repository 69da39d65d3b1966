// SPDX-License-Identifier: GPL-3.0-or-later
// ampelora-calc's batch path: the input bytes after a 4-byte prefix are a CSV file; the
// prefix chooses the options (regime, correction with steps and rated voltage, total
// and ks, control escapes, reading through a descriptor or stdio, engineering units,
// JSON Lines) and the reader's buffer size, small enough that records, quotes, line breaks and
// multi-byte characters straddle its refills. After the batch:
//   - the exit status is 0, 1 or 2, and 2 leaves standard output empty;
//   - the output begins with a byte order mark only when the input begins with it;
//   - the output is RFC 4180 (quotes only around whole fields, doubled inside) with one
//     line end, LF, CRLF or CR, after every record and nowhere else outside quotes;
//     every record has the header's field count, and every ok row's numbers are finite
//     (no nan, inf);
//   - standard error holds no control character (C0, DEL, C1) but line ends, and
//     escaped output none but the delimiter and line ends;
//   - JSON Lines are one object a line, without raw control characters.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "loadlist/list_run.h"

namespace {

using namespace ampelora::loadlist;
using ampelora::CorrectionTarget;

[[noreturn]] void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "batch_fuzz: %s\n%s\n", what, text.c_str());
  std::abort();
}

// The records of an RFC 4180 text with this delimiter and line end; empty with `problem`
// set when the text is not one.
std::vector<std::vector<std::string>> parse(const std::string& text, char delimiter,
                                            std::string_view lineEnd, const char*& problem) {
  const auto fail = [&](const char* what, const std::string&) {
    problem = what;
    return std::vector<std::vector<std::string>>();
  };
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record(1);
  std::size_t i = 0;
  bool fieldStart = true;
  while (i < text.size()) {
    const char c = text[i];
    if (fieldStart && c == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) return fail("unclosed quote in the output", text);
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            record.back() += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        record.back() += text[i++];
      }
      fieldStart = false;
      if (i < text.size() && text[i] != delimiter && text[i] != lineEnd[0])
        return fail("text after a closing quote", text);
      continue;
    }
    if (c == '"') return fail("a quote inside an unquoted field", text);
    if (c == delimiter) {
      record.emplace_back();
      fieldStart = true;
      ++i;
    } else if (std::string_view(text).substr(i).starts_with(lineEnd)) {
      records.push_back(record);
      record.assign(1, std::string());
      fieldStart = true;
      i += lineEnd.size();
    } else if (c == '\r' || c == '\n') {
      return fail("another line break than the records' line end, outside quotes", text);
    } else {
      record.back() += c;
      fieldStart = false;
      ++i;
    }
  }
  if (record.size() != 1 || !record[0].empty())
    return fail("last record without its line end", text);
  return records;
}

// The text of a memory stream; fclose() sets its buffer and size last.
std::string take(std::FILE* f, char*& buffer, std::size_t& size) {
  std::fclose(f);
  std::string s(buffer, size);
  std::free(buffer);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t flags = data[0], more = data[1];
  BatchOptions options;
  options.singlePhase = flags & 1;
  if (flags & 2) options.correction = CorrectionTarget{0.5 + (more & 15) / 32.0, 50};
  if (flags & 4) options.purchase.step = 2500.0 * (1 + (more >> 4));
  if (flags & 8) options.purchase.ratedVoltage = 440;
  options.total = flags & 16;
  if (flags & 32) options.ks = 0.7;
  options.escapeControls = flags & 64;
  const bool descriptor = flags & 128;
  options.localeSeparator = (more & 1) ? ',' : '.';
  options.readerBuffer = 4 + (data[2] | (data[3] << 8)) % 300;
  options.engineering = data[3] & 0x80;
  options.json = data[3] & 0x40;
  const std::string_view csv(reinterpret_cast<const char*>(data) + 4, size - 4);

  std::FILE* in = nullptr;
  if (descriptor) {
    const int fd = memfd_create("batch_fuzz", 0);
    if (fd < 0) return 0;
    if (write(fd, csv.data(), csv.size()) != static_cast<ssize_t>(csv.size())) std::abort();
    lseek(fd, 0, SEEK_SET);
    in = fdopen(fd, "rb");
  } else {
    in = fmemopen(const_cast<char*>(csv.data()), csv.size(), "rb");
    if (in == nullptr) in = std::tmpfile();  // an empty input
  }
  char *outBuffer = nullptr, *errBuffer = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* out = open_memstream(&outBuffer, &outSize);
  std::FILE* err = open_memstream(&errBuffer, &errSize);
  const int status = runBatch(in, out, err, options);
  std::fclose(in);
  const std::string output = take(out, outBuffer, outSize);
  const std::string errors = take(err, errBuffer, errSize);

  if (status < 0 || status > 2) fail("exit status", std::to_string(status));
  for (const char c : errors)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F)
      fail("a raw control character on standard error", errors);
  for (std::size_t i = 0; i + 1 < errors.size(); ++i)  // U+0080 to U+009F
    if (errors[i] == '\xC2' && static_cast<unsigned char>(errors[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(errors[i + 1]) <= 0x9F)
      fail("a raw C1 control character on standard error", errors);
  if (status == 2) {
    if (!output.empty()) fail("output after a header error", output);
    return 0;
  }
  if (options.json) {
    // JSON Lines: one object a line, no raw control character, no number that is not
    // finite.
    std::size_t start = 0;
    while (start < output.size()) {
      const std::size_t end = output.find('\n', start);
      if (end == std::string::npos) fail("a JSON line without its line end", output);
      const std::string_view object(output.data() + start, end - start);
      if (!object.starts_with("{") || !object.ends_with("}")) fail("not a JSON object", output);
      for (const char c : object)
        if (static_cast<unsigned char>(c) < 0x20) fail("a raw control character in JSON", output);
      // Outside strings, a value is a number, a string, or null: never nan or inf.
      for (std::size_t i = 0; i < object.size(); ++i) {
        if (object[i] == '"') {
          for (++i; i < object.size() && object[i] != '"'; ++i)
            if (object[i] == '\\') ++i;
          continue;
        }
        if (object[i] == ':') {
          std::size_t v = i + 1;
          if (v < object.size() && object[v] == '-') ++v;
          if (v < object.size() && (object[v] == 'n' || object[v] == 'i') &&
              !object.substr(v).starts_with("null"))
            fail("a number that is not finite in JSON", output);
        }
      }
      start = end + 1;
    }
    return 0;
  }
  // The output begins with a byte order mark only when the input does, the same one:
  // bytes that look like another would make it read back in another encoding.
  for (const std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
    if (output.starts_with(mark) && !csv.starts_with(mark))
      fail("the output begins with a byte order mark that the input has not", output);
  // UTF-16 output is checked through its text only where it is ASCII-compatible.
  if (output.starts_with("\xFF\xFE") || output.starts_with("\xFE\xFF")) return 0;
  if (output.empty()) fail("no header written", errors);

  std::string body = output;
  if (body.starts_with("\xEF\xBB\xBF")) body.erase(0, 3);
  // The delimiter and line end: those with which the text is RFC 4180 and the header
  // ends with status and message.
  std::vector<std::vector<std::string>> records;
  char delimiter = 0;
  const char* problem = "no delimiter makes a header ending with status and message";
  for (const std::string_view lineEnd : {"\r\n", "\n", "\r"}) {
    for (const char d : {',', ';', '\t'}) {
      const char* why = nullptr;
      auto parsed = parse(body, d, lineEnd, why);
      if (parsed.empty()) {
        if (why != nullptr) problem = why;
        continue;
      }
      const auto& head = parsed.front();
      if (head.size() >= 2 && head[head.size() - 2] == "status" && head.back() == "message") {
        records = std::move(parsed);
        delimiter = d;
        break;
      }
    }
    if (delimiter != 0) break;
  }
  if (delimiter == 0) fail(problem, output);
  const std::size_t fields = records.front().size();
  std::size_t statusColumn = fields;
  for (std::size_t i = 0; i < fields; ++i)
    if (records.front()[i] == "status") statusColumn = i;
  if (statusColumn + 2 != fields) fail("no status column before the message", output);
  // The program's numbers: from its P, Q, S, phi columns (after the carried ones, and
  // with their units in engineering units) on.
  std::size_t numbers = 0;
  while (numbers + 3 < fields &&
         !(records.front()[numbers].starts_with("P") &&
           records.front()[numbers + 1].starts_with("Q") &&
           records.front()[numbers + 2].starts_with("S") && records.front()[numbers + 3] == "phi"))
    ++numbers;
  if (numbers + 3 >= fields) fail("no quantity columns", output);
  for (const auto& record : records) {
    if (record.size() != fields) fail("a record with another field count", output);
    if (options.escapeControls)
      for (const std::string& field : record)
        for (const char c : field)
          if (static_cast<unsigned char>(c) < 0x20 && c != delimiter)
            fail("a raw control character in escaped output", output);
    if (record[statusColumn] != "ok" && record[statusColumn] != "total") continue;
    for (std::size_t i = numbers; i < statusColumn; ++i) {
      const std::string& f = record[i];
      if (f.find("nan") != std::string::npos || f.find("inf") != std::string::npos ||
          f.find("NaN") != std::string::npos)
        fail("a number that is not finite in an ok row", output);
    }
  }
  return 0;
}
