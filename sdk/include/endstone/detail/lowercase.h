#pragma once

#include <algorithm>
#include <cctype>
#include <string>

namespace endstone::detail {

/// Command and permission names are matched without regard to ASCII case.
inline std::string lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace endstone::detail
