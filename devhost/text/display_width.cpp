#include "text/display_width.h"

#include <algorithm>

#include "text/unicode_classes.h"
#include "text/utf8_text.h"

namespace devhost {

namespace {

/// Format characters that draw a glyph: the soft hyphen, and the marks drawn before the number they span.
constexpr CodeRange kDrawnFormatCharacters[] = {
    {0x00ad, 0x00ad}, {0x0600, 0x0605}, {0x06dd, 0x06dd},   {0x070f, 0x070f},
    {0x0890, 0x0891}, {0x08e2, 0x08e2}, {0x110bd, 0x110bd}, {0x110cd, 0x110cd},
};

/// Hangul vowels and final consonants, drawn into the syllable their leading consonant starts.
constexpr CodeRange kConjoiningJamo[] = {{0x1160, 0x11ff}, {0xd7b0, 0xd7ff}};

/// Circled numbers and the Yijing hexagrams, in blocks of wide characters: terminals draw them wide, as the C
/// library's wcwidth says, though their own East Asian width is ambiguous or neutral.
constexpr CodeRange kWideInWideBlocks[] = {{0x3248, 0x324f}, {0x4dc0, 0x4dff}};

}  // namespace

std::size_t displayWidth(char32_t code)
{
    if (inRanges(kDrawnFormatCharacters, code)) {
        return 1;
    }
    if (isCombiningMark(code) || isFormatCharacter(code) || inRanges(kConjoiningJamo, code)) {
        return 0;
    }
    return isWide(code) || inRanges(kWideInWideBlocks, code) ? 2 : 1;
}

std::size_t displayWidth(std::string_view text)
{
    std::size_t width = 0;
    while (!text.empty()) {
        const auto character = firstUtf8Char(text);
        width += character.bytes == 0 ? 1 : displayWidth(character.code);
        text.remove_prefix(std::max<std::size_t>(character.bytes, 1));
    }
    return width;
}

}  // namespace devhost
