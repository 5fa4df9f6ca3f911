#pragma once

#include <algorithm>
#include <string>
#include <string_view>

/// Command names, rule names and player names are matched without regard to ASCII case, as the game matches them.
inline std::string asciiLowercase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}
