// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the test runs under valgrind (scripts/memcheck), for the QtTest checks that
// cannot hold there; scripts/memcheck leaves out such unit tests by name. Its CPU emulation
// computes long double in double precision and runs many times slower, and it replaces
// malloc: a comparison with a process outside valgrind near the limits, a time, glibc's
// heap.
#pragma once

#include <cstdlib>
#include <cstring>

namespace ampelora::testing {

inline bool runningUnderValgrind() {
  const char* preload = std::getenv("LD_PRELOAD");
  return preload != nullptr && std::strstr(preload, "vgpreload") != nullptr;
}

}  // namespace ampelora::testing
