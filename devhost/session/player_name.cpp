#include "session/player_name.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "session/action_error.h"
#include "text/ascii_lowercase.h"
#include "text/format_codes.h"
#include "text/unicode_classes.h"
#include "text/utf8_text.h"

#ifdef DEVHOST_HAVE_ICU
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>
#endif

namespace devhost {

namespace {

constexpr std::size_t kMostCharacters = 16;
constexpr char32_t kSection = 0xa7;

/// Blanks other than the space, and characters that draw nothing or nothing but a blank, besides the format
/// characters: the Hangul fillers, the blank Braille pattern, the variation selectors and the like.
constexpr CodeRange kUnseen[] = {
    {0x00a0, 0x00a0}, {0x034f, 0x034f}, {0x115f, 0x1160}, {0x1680, 0x1680}, {0x17b4, 0x17b5},   {0x180b, 0x180f},
    {0x2000, 0x200a}, {0x2028, 0x2029}, {0x202f, 0x202f}, {0x205f, 0x205f}, {0x2800, 0x2800},   {0x3000, 0x3000},
    {0x3164, 0x3164}, {0xfe00, 0xfe0f}, {0xffa0, 0xffa0}, {0xfff0, 0xffff}, {0xe0000, 0xe0fff},
};

/// The controls of the writing direction: they reorder what follows them, also in the text around a name.
constexpr CodeRange kDirectionControls[] = {
    {0x061c, 0x061c},
    {0x200e, 0x200f},
    {0x202a, 0x202e},
    {0x2066, 0x2069},
};

bool asciiLetterOrDigit(char32_t code)
{
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
}

std::string codePoint(char32_t code)
{
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
    return buffer;
}

[[noreturn]] void refuse(const std::string &why)
{
    throw ActionError(ActionError::Problem::BadValue, why);
}

/// The name's characters, once it is known to be UTF-8.
std::u32string characters(std::string_view text)
{
    std::u32string codes;
    while (!text.empty()) {
        const auto character = firstUtf8Char(text);
        codes += character.code;
        text.remove_prefix(character.bytes);
    }
    return codes;
}

/// Whether the last "§" has no character after it: a "§" takes the next character as its code, another "§" too.
bool endsInLoneSection(const std::u32string &codes)
{
    std::size_t i = 0;
    while (i + 1 < codes.size()) {
        i += codes[i] == kSection ? 2 : 1;
    }
    return i + 1 == codes.size() && codes[i] == kSection;
}

void checkCharacter(char32_t code)
{
    if (isControl(code)) {
        refuse("a player's name cannot hold control characters (" + codePoint(code) + ")");
    }
    if (inRanges(kDirectionControls, code)) {
        refuse("a player's name cannot hold " + codePoint(code) +
               ", which changes the direction the text around it is written in");
    }
    if (isFormatCharacter(code) || inRanges(kUnseen, code)) {
        refuse("a player's name cannot hold " + codePoint(code) +
               ": it draws nothing, or only a blank, and the space is the one blank between words");
    }
    if (code < 0x80 && code != ' ' && !asciiLetterOrDigit(code)) {
        refuse("a player's name holds letters, digits and spaces, not '" + std::string(1, static_cast<char>(code)) +
               "'");
    }
}

#ifdef DEVHOST_HAVE_ICU
/// The text an ICU function writes, given room for it: called once more with enough room when it had too little.
template <class Write> std::u16string written(Write write)
{
    std::u16string out(64, u'\0');
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        const auto length = write(out.data(), static_cast<std::int32_t>(out.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status)) {
            throw std::runtime_error(std::string("ICU could not compare names: ") + u_errorName(status));
        }
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
}

const USpoofChecker *confusables()
{
    static const auto checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, decltype(&uspoof_close)> opened(uspoof_open(&status), &uspoof_close);
        if (U_FAILURE(status)) {
            throw std::runtime_error(std::string("ICU's confusables could not be opened: ") + u_errorName(status));
        }
        return opened;
    }();
    return checker.get();
}

std::u16string normalized(const std::u16string &text, const UNormalizer2 *(*form)(UErrorCode *))
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *normalizer = form(&status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("ICU's normal forms could not be opened: ") + u_errorName(status));
    }
    return written([&](char16_t *out, std::int32_t room, UErrorCode *error) {
        return unorm2_normalize(normalizer, text.data(), static_cast<std::int32_t>(text.size()), out, room, error);
    });
}
#endif

}  // namespace

void checkPlayerName(const std::string &name)
{
    if (name.empty()) {
        refuse("a player's name cannot be empty");
    }
    if (!isUtf8(name)) {
        refuse("a player's name must be UTF-8 text");
    }
    const auto codes = characters(name);
    for (const auto code : codes) {
        checkCharacter(code);
    }
    if (codes.size() > kMostCharacters) {
        refuse("a player's name is 1 to 16 characters, not " + std::to_string(codes.size()));
    }
    if (endsInLoneSection(codes)) {
        refuse("a player's name cannot end in §: a § takes the character after it as a formatting code");
    }
    // Spaces and marks are seen where the game draws them, between the characters its "§" codes leave.
    const auto drawnText = withoutFormatCodes(name);
    if (drawnText.empty()) {
        refuse("a player's name cannot be § codes alone: it would draw nothing");
    }
    const auto drawn = characters(drawnText);
    const auto asDrawn = drawnText == name ? "" : ", drawn '" + drawnText + "'";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto code = drawn[i];
        const bool wordStarts = i == 0 || drawn[i - 1] == ' ';
        if (code == ' ' && (wordStarts || i + 1 == drawn.size())) {
            refuse("a player's name has single spaces between words, none at either end: '" + name + "'" + asDrawn);
        }
        if (isCombiningMark(code) && wordStarts) {
            refuse("a player's name cannot start a word with " + codePoint(code) + asDrawn +
                   ": a combining mark is drawn on the letter before it");
        }
    }
}

std::string lookAlikeKey(const std::string &name)
{
    const auto drawn = withoutFormatCodes(name);
#ifdef DEVHOST_HAVE_ICU
    auto text = written([&](char16_t *out, std::int32_t room, UErrorCode *error) {
        std::int32_t length = 0;
        u_strFromUTF8(out, room, &length, drawn.data(), static_cast<std::int32_t>(drawn.size()), error);
        return length;
    });
    text = normalized(text, &unorm2_getNFKCInstance);
    text = written([&](char16_t *out, std::int32_t room, UErrorCode *error) {
        return uspoof_getSkeleton(confusables(), 0, text.data(), static_cast<std::int32_t>(text.size()), out, room,
                                  error);
    });
    text = normalized(text, &unorm2_getNFKCCasefoldInstance);
    std::string key(text.size() * 3, '\0');
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(key.data(), static_cast<std::int32_t>(key.size()), &length, text.data(),
                static_cast<std::int32_t>(text.size()), &status);
    key.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(length));
    return key;
#else
    return asciiLowercase(drawn);
#endif
}

}  // namespace devhost
