/*
 * Runs readGameRelease over a table of spellings, each paired with the two numbers it should give
 * or with no release at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "versions/game_release.h"

namespace {

using versions::GameRelease;
using versions::readGameRelease;

struct GameCase {
    const char *spelt;
    // std::nullopt marks a spelling that has to be refused.
    std::optional<GameRelease> release;
};

class GameSpelling : public testing::TestWithParam<GameCase> {};

// As 0.10 servers spell it (1.MINOR.PATCH) and as later ones do (MINOR.PATCH), numbers as numbers; anything else
// is no release.
TEST_P(GameSpelling, IsReadAsItsTwoNumbers)
{
    // The quotes make a leading or trailing space visible in a failure message.
    EXPECT_EQ(readGameRelease(GetParam().spelt), GetParam().release) << "'" << GetParam().spelt << "'";
}

// Three numbers are read only when the first equals 1, so "1.1.26" gives {1, 26} while "2.26.30"
// is refused. Leading zeros drop out, as in "026.033". Nine digits are accepted and ten refused,
// and signs, spaces and suffixes are refused too.
INSTANTIATE_TEST_SUITE_P(
    Releases, GameSpelling,
    testing::Values(GameCase{"1.21.124", GameRelease{21, 124}}, GameCase{"26.33", GameRelease{26, 33}},
                    GameCase{"1.26.30", GameRelease{26, 30}}, GameCase{"026.033", GameRelease{26, 33}},
                    GameCase{"01.21.124", GameRelease{21, 124}}, GameCase{"1.1.26", GameRelease{1, 26}},
                    GameCase{"999999999.0", GameRelease{999999999, 0}}, GameCase{"", std::nullopt},
                    GameCase{"26", std::nullopt}, GameCase{"26.", std::nullopt}, GameCase{".26.30", std::nullopt},
                    GameCase{"1.26.30.1", std::nullopt}, GameCase{"2.26.30", std::nullopt},
                    GameCase{"26.x", std::nullopt}, GameCase{" 26.30", std::nullopt}, GameCase{"26.30 ", std::nullopt},
                    GameCase{"-26.30", std::nullopt}, GameCase{"+26.30", std::nullopt}, GameCase{"26,30", std::nullopt},
                    GameCase{"26..30", std::nullopt}, GameCase{"1234567890.1", std::nullopt},
                    GameCase{"26.30rc1", std::nullopt}));

}  // namespace
