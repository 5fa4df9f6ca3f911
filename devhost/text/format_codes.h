#pragma once

#include <string>
#include <string_view>

#include "text/utf8_text.h"

namespace devhost {

/// Calls onText for each run of plain text and onCode for each of the game's "§" formatting codes, in order. A code
/// is "§" and the one character after it, whatever its length in bytes; a "§" at the very end has no character to
/// apply and shows nothing, as on the page.
template <class OnText, class OnCode> void scanFormatCodes(std::string_view text, OnText onText, OnCode onCode)
{
    constexpr std::string_view kSection = "§";
    while (!text.empty()) {
        const auto code = text.find(kSection);
        onText(text.substr(0, code));
        if (code == std::string_view::npos) {
            return;
        }
        text.remove_prefix(code + kSection.size());
        if (!text.empty()) {
            const auto character = firstUtf8Char(text);
            onCode(character.bytes == 0 ? U'\0' : character.code);
            text.remove_prefix(character.bytes == 0 ? 1 : character.bytes);
        }
    }
}

/// The text as the game draws its characters: without its "§" codes.
inline std::string withoutFormatCodes(std::string_view text)
{
    std::string drawn;
    scanFormatCodes(text, [&](std::string_view plain) { drawn += plain; }, [](char32_t) {});
    return drawn;
}

}  // namespace devhost
