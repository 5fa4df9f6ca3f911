#include <gtest/gtest.h>

#include <string>

#include "session/action_error.h"
#include "session/player_name.h"

namespace devhost {

namespace {

struct NameCase {
    std::string name;
    /// The reason it is refused; empty for a name the game allows.
    std::string refusal;
};

std::string refusalOf(const std::string &name)
{
    try {
        checkPlayerName(name);
        return "";
    }
    catch (const ActionError &error) {
        EXPECT_EQ(error.problem(), ActionError::Problem::BadValue);
        return error.what();
    }
}

class PlayerNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, IsAllowedOrRefusedForItsReason)
{
    EXPECT_EQ(refusalOf(GetParam().name), GetParam().refusal) << GetParam().name;
}

const std::string kNothingDrawn = ": it draws nothing, or only a blank, and the space is the one blank between words";
const std::string kMarkOnNothing = ": a combining mark is drawn on the letter before it";

INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameTest,
    testing::Values(
        // Names the game allows: letters of any script, marks on a letter, codes with their character.
        NameCase{"Steve", ""}, NameCase{"史蒂夫", ""}, NameCase{"Two Words", ""}, NameCase{"Jose\u0301", ""},
        NameCase{"e\u0301\u0323", ""}, NameCase{"नमस्ते", ""}, NameCase{"§cRed", ""}, NameCase{"§中x", ""},
        NameCase{"Ünïcode§a史", ""}, NameCase{"ConsoleFan", ""}, NameCase{"Steve§§", ""}, NameCase{"a§b", ""},
        // Characters that draw nothing alone, or only a blank.
        NameCase{"\u0301", "a player's name cannot start a word with U+0301" + kMarkOnNothing},
        NameCase{"\u20dd", "a player's name cannot start a word with U+20DD" + kMarkOnNothing},
        NameCase{"Two \u0301Words", "a player's name cannot start a word with U+0301" + kMarkOnNothing},
        NameCase{"\u2800", "a player's name cannot hold U+2800" + kNothingDrawn},
        NameCase{"\uffa0", "a player's name cannot hold U+FFA0" + kNothingDrawn},
        NameCase{"\u3164", "a player's name cannot hold U+3164" + kNothingDrawn},
        NameCase{"\u115f\u1160", "a player's name cannot hold U+115F" + kNothingDrawn},
        NameCase{"Ste\u00a0ve", "a player's name cannot hold U+00A0" + kNothingDrawn},
        NameCase{"Steve\ufe0f", "a player's name cannot hold U+FE0F" + kNothingDrawn},
        NameCase{"a\u200bb", "a player's name cannot hold U+200B" + kNothingDrawn},
        NameCase{"Steve\u00ad", "a player's name cannot hold U+00AD" + kNothingDrawn},
        NameCase{"Steve\U000E0041", "a player's name cannot hold U+E0041" + kNothingDrawn},
        // The controls of the writing direction reorder the text around the name.
        NameCase{"evetS\u202e", "a player's name cannot hold U+202E, which changes the direction the text around it "
                                "is written in"},
        NameCase{"a\u2067b", "a player's name cannot hold U+2067, which changes the direction the text around it is "
                             "written in"},
        NameCase{"a\u200fb", "a player's name cannot hold U+200F, which changes the direction the text around it is "
                             "written in"},
        NameCase{"a\u061cb", "a player's name cannot hold U+061C, which changes the direction the text around it is "
                             "written in"},
        // A "§" takes the character after it, so one at the end draws nothing and hides what it follows.
        NameCase{"Steve§", "a player's name cannot end in §: a § takes the character after it as a formatting code"},
        NameCase{"§", "a player's name cannot end in §: a § takes the character after it as a formatting code"},
        NameCase{"Steve§§§", "a player's name cannot end in §: a § takes the character after it as a formatting code"},
        // Spaces and marks where the game draws them, its codes left out.
        NameCase{"A§c B", ""}, NameCase{"Jos§ce\u0301", ""},
        NameCase{"§c Bob",
                 "a player's name has single spaces between words, none at either end: '§c Bob', drawn ' Bob'"},
        NameCase{"Ann §c",
                 "a player's name has single spaces between words, none at either end: 'Ann §c', drawn 'Ann '"},
        NameCase{"A §c B",
                 "a player's name has single spaces between words, none at either end: 'A §c B', drawn 'A  B'"},
        NameCase{"§c\u0301", "a player's name cannot start a word with U+0301, drawn '\u0301'" + kMarkOnNothing},
        NameCase{"Two §l\u0301Words",
                 "a player's name cannot start a word with U+0301, drawn 'Two \u0301Words'" + kMarkOnNothing},
        // Codes alone draw nothing at all.
        NameCase{"§r", "a player's name cannot be § codes alone: it would draw nothing"},
        NameCase{"§c§l", "a player's name cannot be § codes alone: it would draw nothing"},
        NameCase{"§中", "a player's name cannot be § codes alone: it would draw nothing"},
        NameCase{"a\x07", "a player's name cannot hold control characters (U+0007)"},
        NameCase{"a\u0085", "a player's name cannot hold control characters (U+0085)"}));

struct LookAlikeCase {
    std::string name;
    std::string other;
    bool alike;
};

class LookAlikeNames : public testing::TestWithParam<LookAlikeCase> {};

TEST_P(LookAlikeNames, HaveTheSameKeyAndOnlyThey)
{
    const auto &c = GetParam();
    EXPECT_EQ(lookAlikeKey(c.name) == lookAlikeKey(c.other), c.alike) << c.name << " and " << c.other;
}

INSTANTIATE_TEST_SUITE_P(Pairs, LookAlikeNames,
                         testing::Values(
                             // Drawn alike: other scripts' letters, full-width ones, codes, case, I for l.
                             LookAlikeCase{"\u0405teve", "Steve", true}, LookAlikeCase{"\uff33teve", "Steve", true},
                             LookAlikeCase{"\uff33\uff54\uff45\uff56\uff45", "Steve", true},
                             LookAlikeCase{"St\u0435ve", "Steve", true}, LookAlikeCase{"\u00a7cSTEVE", "steve", true},
                             LookAlikeCase{"BiII", "Bill", true}, LookAlikeCase{"Jose\u0301", "Jos\u00e9", true},
                             // Told apart.
                             LookAlikeCase{"Steve", "Stevie", false}, LookAlikeCase{"Steve", "Alex", false},
                             LookAlikeCase{"\u53f2\u8482\u592b", "Steve", false},
                             LookAlikeCase{"Steve1", "Steve2", false}));

}  // namespace

}  // namespace devhost
