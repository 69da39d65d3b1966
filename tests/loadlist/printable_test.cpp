// SPDX-License-Identifier: GPL-3.0-or-later
// Texts from outside as a message quotes them on a terminal: every control character
// escaped, C0, DEL and C1, whether the C1 control comes as UTF-8 or as a lone byte.
#include "loadlist/printable.h"

#include <gtest/gtest.h>

#include <string>

namespace ampelora::loadlist {
namespace {

struct Case {
  const char* name;
  std::string text;
  std::size_t max;
  std::string printed;
};

class Printable : public ::testing::TestWithParam<Case> {};

TEST_P(Printable, EscapesEveryControlCharacterAndNothingElse) {
  EXPECT_EQ(printable(GetParam().text, GetParam().max), GetParam().printed);
}

constexpr std::size_t kWhole = std::string::npos;

INSTANTIATE_TEST_SUITE_P(
    Cases, Printable,
    ::testing::Values(
        Case{"plain", "P (kW)", kWhole, "P (kW)"},
        Case{"c0_and_del", "a\x1b]0;t\x07\x7f", kWhole, "a\\x1B]0;t\\x07\\x7F"},
        // U+009B is the terminal's one-byte CSI: U+009B "2J" would clear the screen.
        Case{"c1_csi", "\u009B2J", kWhole, "\\x9B2J"},
        Case{"c1_first_and_last", "\xC2\x80|\xC2\x85|\xC2\x9F", kWhole, "\\x80|\\x85|\\x9F"},
        // Characters right after the C1 block, and ones whose bytes hold 0x80 to 0x9F.
        Case{"no_break_space_and_latin", "\xC2\xA0\xC2\xAB\xC3\xA9", kWhole,
             "\xC2\xA0\xC2\xAB\xC3\xA9"},
        Case{"continuation_bytes_of_valid_characters", "\xE2\x82\xAC \xC3\x89 \xF0\x9F\x98\x80",
             kWhole, "\xE2\x82\xAC \xC3\x89 \xF0\x9F\x98\x80"},
        // Bytes that are no valid UTF-8: 0x80 to 0x9F escaped, the others left.
        Case{"windows_1252", "caf\xE9 \x93ok\x94 \x81 \x9B", kWhole,
             "caf\xE9 \\x93ok\\x94 \\x81 \\x9B"},
        Case{"lone_bytes_beyond_c1", "\xA0\xBF\xFF\xC0", kWhole, "\xA0\xBF\xFF\xC0"},
        Case{"cut_sequence", "\xE2\x82x \xC2", kWhole, "\xE2\\x82x \xC2"},
        Case{"c2_before_ascii", "\xC2\x41", kWhole, "\xC2\x41"},
        // Cut at a character's start, an escape being whole characters.
        Case{"cut_after_escapes", "\xC2\x9B\xC2\x9B\xC2\x9B", 6, "\\x9B\\x9B…"},
        Case{"cut_inside_a_character", "a\xC3\xA9zzz", 2, "a…"},
        Case{"cut_after_a_character", "\xC3\xA9\xC3\xA9zzz", 4, "\xC3\xA9…"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ampelora::loadlist
