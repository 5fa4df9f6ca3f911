#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <cwchar>
#include <string>

#include "text/display_width.h"

namespace devhost {

namespace {

// The line editor draws by the C library's wcwidth in a UTF-8 locale, and the terminal lays text out the same way;
// the console lines its columns up by displayWidth. Every character they can print takes as many columns in each.
TEST(DisplayWidth, IsTheCLibrarysForEveryPrintableCharacter)
{
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::size_t printable = 0;
    std::string differing;
    for (char32_t code = 0x20; code < 0x110000; ++code) {
        const bool surrogate = code >= 0xd800 && code < 0xe000;
        const int expected = surrogate ? -1 : wcwidth(static_cast<wchar_t>(code));
        if (expected < 0) {
            continue;
        }
        ++printable;
        if (displayWidth(code) != static_cast<std::size_t>(expected) && differing.size() < 200) {
            differing += " U+" + std::to_string(static_cast<unsigned>(code));
        }
    }
    EXPECT_GT(printable, 100000U);
    EXPECT_EQ(differing, "");
}

struct WidthCase {
    std::string text;
    std::size_t columns;
};

class DisplayWidthOfText : public testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidthOfText, AddsItsCharacters)
{
    EXPECT_EQ(displayWidth(GetParam().text), GetParam().columns) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, DisplayWidthOfText,
                         testing::Values(WidthCase{"", 0}, WidthCase{"Steve", 5}, WidthCase{"Jose\u0301", 4},
                                         WidthCase{"e\u0301\u0323", 1}, WidthCase{"史蒂夫", 6},
                                         WidthCase{"\uff33teve", 6}, WidthCase{"a\u200bb", 2},
                                         WidthCase{"\u1100\u1161\u11a8", 2}, WidthCase{"\xff", 1}));

}  // namespace

}  // namespace devhost
