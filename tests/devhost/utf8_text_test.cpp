#include <gtest/gtest.h>

#include <string_view>

#include "text/utf8_text.h"

namespace devhost {

namespace {

struct Utf8Case {
    const char *what;
    std::string_view text;
    bool wellFormed;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF, nothing cut short.
constexpr Utf8Case utf8Cases[] = {
    {"empty", "", true},
    {"ASCII", "Steve", true},
    {"Chinese", "TNT爆炸", true},
    {"a section sign code", "§c失败", true},
    {"beyond the basic plane", "\xF0\x9F\x98\x80", true},
    {"the last code point", "\xF4\x8F\xBF\xBF", true},
    {"cut short", "\xE6\x97", false},
    {"cut short at the end", "ok\xE6", false},
    {"a stray continuation byte", "\x80", false},
    {"overlong slash", "\xC0\xAF", false},
    {"overlong three bytes", "\xE0\x80\xAF", false},
    {"a surrogate", "\xED\xA0\x80", false},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    {"a five-byte lead", "\xF8\x88\x80\x80\x80", false},
    {"a section sign's second byte alone", "\xA7", false},
};

TEST(Utf8Text, TellsWellFormedTextFromBrokenText)
{
    for (const auto &[what, text, wellFormed] : utf8Cases) {
        EXPECT_EQ(isUtf8(text), wellFormed) << what;
    }
}

TEST(Utf8Text, ReadsTheFirstCharacterWithItsLength)
{
    EXPECT_EQ(firstUtf8Char("§c").code, U'§');
    EXPECT_EQ(firstUtf8Char("§c").bytes, 2U);
    EXPECT_EQ(firstUtf8Char("爆炸").bytes, 3U);
    EXPECT_EQ(firstUtf8Char("\xF0\x9F\x98\x80!").code, U'\U0001F600');
    EXPECT_EQ(firstUtf8Char("\xC0\xAF").bytes, 0U);
}

}  // namespace

}  // namespace devhost
