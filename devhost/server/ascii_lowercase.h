#pragma once

#include <algorithm>
#include <string>

/// Command names and player names are matched without regard to ASCII case, as the game matches them.
inline std::string asciiLowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}
