#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace devhost {

/// The character with an ASCII capital made small; any other as it is.
constexpr char32_t asciiLowercase(char32_t character)
{
    return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
}

/// Command names, rule names, player names and the game's "§" codes are matched without regard to ASCII case, as
/// the game matches them.
inline std::string asciiLowercase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(asciiLowercase(char32_t{c})); });
    return lower;
}

}  // namespace devhost
