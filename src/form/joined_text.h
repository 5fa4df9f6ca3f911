#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavrin::detail {

/// The pieces one after another, built with a single allocation.
inline std::string joinedText(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (const auto piece : pieces) {
        size += piece.size();
    }
    std::string text;
    text.reserve(size);
    for (const auto piece : pieces) {
        text.append(piece);
    }
    return text;
}

}  // namespace tavrin::detail
