// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the test runs under valgrind (scripts/memcheck). Its CPU emulation computes long
// double in double precision and runs many times slower, and it replaces malloc: checks of
// extended-precision digits, of time and of glibc's heap do not hold there.
#pragma once

#include <cstdlib>
#include <cstring>

namespace ampelora::testing {

inline bool runningUnderValgrind() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
}

}  // namespace ampelora::testing
