#pragma once

#include <span>
#include <string_view>

namespace devhost {

/// What one of the game's "§" codes does to the text after it.
enum class FormatEffect {
    Colour,
    Obfuscated,
    Bold,
    Italic,
    /// Back to plain text: no colour, and bold, italic and obfuscated off.
    Reset,
};

/// One of Bedrock's "§" codes.
struct FormatCode {
    char32_t character;
    FormatEffect effect;
    /// The colour the game draws ("#rrggbb"), for a colour code.
    std::string_view colour;
    /// The ANSI parameter that comes nearest on a terminal, or empty where a terminal has none.
    std::string_view ansi;
};

/// Every code the game knows, as the framework names them.
std::span<const FormatCode> formatCodes();
/// The code for the character after a "§", in either case; nullptr for a character that is no code.
const FormatCode *findFormatCode(char32_t character);

}  // namespace devhost
