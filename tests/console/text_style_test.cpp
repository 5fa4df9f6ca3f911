#include <gtest/gtest.h>

#include <string>

#include "console/text_style.h"

namespace devhost {

namespace {

struct StyleCase {
    std::string text;
    std::string coloured;
    std::string plain;
};

class TextStyleTest : public testing::TestWithParam<StyleCase> {};

TEST_P(TextStyleTest, RendersCodesAsTerminalColoursOrStripsThem)
{
    const auto &c = GetParam();
    EXPECT_EQ(TextStyle(true).render(c.text), c.coloured);
    EXPECT_EQ(TextStyle(false).render(c.text), c.plain);
    EXPECT_EQ(stripCodes(c.text), c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TextStyleTest,
    testing::Values(
        // Bold stays on through a colour, as in the game; the line ends reset.
        StyleCase{"§l§6━━━ 本次变更内容 ━━━", "\x1b[1m\x1b[33m━━━ 本次变更内容 ━━━\x1b[0m", "━━━ 本次变更内容 ━━━"},
        StyleCase{"§e游戏难度§r: §3→ §a普通", "\x1b[93m游戏难度\x1b[0m: \x1b[36m→ \x1b[92m普通\x1b[0m",
                  "游戏难度: → 普通"},
        // Ending on a reset needs no second one.
        StyleCase{"§c表单已取消§r", "\x1b[91m表单已取消\x1b[0m", "表单已取消"},
        StyleCase{"no codes", "no codes", "no codes"},
        // Codes a terminal cannot show, and a code sign with nothing after it, vanish.
        StyleCase{"§kx§zy§", "xy", "xy"}, StyleCase{"§o§8a§f§Lb", "\x1b[3m\x1b[90ma\x1b[97m\x1b[1mb\x1b[0m", "ab"},
        // Bedrock's material colours take the nearest a terminal has: §m and §n are colours, not lines.
        StyleCase{"§mx§Ny§vz", "\x1b[31mx\x1b[91my\x1b[33mz\x1b[0m", "xyz"},
        // A code is "§" and one character, however many bytes it takes.
        StyleCase{"§中x", "x", "x"}, StyleCase{"§§x", "x", "x"}, StyleCase{"§😀§cx", "\x1b[91mx\x1b[0m", "x"},
        StyleCase{"a§", "a", "a"}, StyleCase{"§\xa7x", "x", "x"},
        // Control characters show as escapes; a game text keeps its lines.
        StyleCase{"§cx\x1b[2J\ny", "\x1b[91mx\\x1b[2J\ny\x1b[0m", "x\\x1b[2J\ny"},
        StyleCase{"\xc2\x9b\x7f\xff", "\\u009b\\x7f\\xff", "\\u009b\\x7f\\xff"},
        // So do format characters, which would reorder the text around them or hide in it.
        StyleCase{"§ca\u202eb\u200d\U000E0041", "\x1b[91ma\\u202eb\\u200d\\U000e0041\x1b[0m",
                  "a\\u202eb\\u200d\\U000e0041"}));

TEST(ShownTextTest, TypedPartsShowAsTypedInTheColourAroundThem)
{
    const ShownText line = "§7" + typed("§cRed\n\x1b") + " joined§r";
    EXPECT_EQ(TextStyle(true).render(line), "\x1b[37m§cRed\\x0a\\x1b joined\x1b[0m");
    EXPECT_EQ(TextStyle(false).render(line), "§cRed\\x0a\\x1b joined");
}

}  // namespace

}  // namespace devhost
