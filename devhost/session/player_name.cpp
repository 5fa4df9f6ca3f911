#include "session/player_name.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "server/utf8_text.h"
#include "session/action_error.h"

namespace {

constexpr std::size_t kMostCharacters = 16;

struct CodeRange {
    char32_t first;
    char32_t last;
};

/// Blanks other than the space, and characters that draw nothing or change how their neighbours are drawn.
constexpr CodeRange kUnseen[] = {
    {0x00a0, 0x00a0}, {0x00ad, 0x00ad}, {0x034f, 0x034f}, {0x061c, 0x061c},   {0x115f, 0x1160}, {0x1680, 0x1680},
    {0x180e, 0x180e}, {0x2000, 0x200f}, {0x2028, 0x202f}, {0x205f, 0x206f},   {0x3000, 0x3000}, {0x3164, 0x3164},
    {0xfe00, 0xfe0f}, {0xfeff, 0xfeff}, {0xfff0, 0xffff}, {0xe0000, 0xe0fff},
};

bool unseen(char32_t code)
{
    if (isControl(code)) {
        return true;
    }
    for (const auto &range : kUnseen) {
        if (code >= range.first && code <= range.last) {
            return true;
        }
    }
    return false;
}

bool asciiLetterOrDigit(char32_t code)
{
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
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
        if (unseen(code)) {
            refuse("a player's name cannot hold control characters, blanks other than the space, or characters that "
                   "draw nothing");
        }
        if (code < 0x80 && code != ' ' && !asciiLetterOrDigit(code)) {
            refuse("a player's name holds letters, digits and spaces, not '" + std::string(1, static_cast<char>(code)) +
                   "'");
        }
    }
    if (codes.size() > kMostCharacters) {
        refuse("a player's name is 1 to 16 characters, not " + std::to_string(codes.size()));
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto code = codes[i];
        const bool spaceAtEnd = i == 0 || i + 1 == codes.size() || codes[i - 1] == ' ';
        if (code == ' ' && spaceAtEnd) {
            refuse("a player's name has single spaces between words, none at either end: '" + name + "'");
        }
    }
}
