// SPDX-License-Identifier: GPL-3.0-or-later
// A batch run in-process on temporary files: the bytes in, the exit status and what went
// to standard output and standard error.
#pragma once

#include <cstdio>
#include <string>

#include "loadlist/list_run.h"

namespace ampelora::loadlist {

struct BatchRun {
  int status;
  std::string out, err;
};

// The whole file's bytes; closes it.
inline std::string contents(std::FILE* f) {
  std::string s;
  std::rewind(f);
  for (int c; (c = std::fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
  std::fclose(f);
  return s;
}

// The bytes through a file with a descriptor, as the program reads a file.
inline BatchRun batch(const std::string& bytes, BatchOptions options = {}) {
  std::FILE* in = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), in);
  std::rewind(in);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = runBatch(in, out, err, options);
  std::fclose(in);
  return {status, contents(out), contents(err)};
}

}  // namespace ampelora::loadlist
