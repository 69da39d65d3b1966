#include <gtest/gtest.h>

#include "engine/dispatch.h"
#include "engine/solvers.h"
#include "fake_window.h"

namespace ampelora::testing {
namespace {

TEST(SolvePQ, Smoke) {
  FakeWindow w;
  Store s;
  w.field(Field::P).text = "3";
  w.field(Field::Q).text = "4";
  EXPECT_TRUE(SolvePQ(w, s));
  EXPECT_DOUBLE_EQ(s.S, 5);
}

}  // namespace
}  // namespace ampelora::testing
