#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace devhost {

/// The characters from `first` to `last`, both included.
struct CodeRange {
    char32_t first;
    char32_t last;
};

/// Whether the character is in one of the ranges, which are in order and apart.
template <std::size_t N> bool inRanges(const CodeRange (&ranges)[N], char32_t code)
{
    const auto *after = std::upper_bound(std::begin(ranges), std::end(ranges), code,
                                         [](char32_t wanted, const CodeRange &range) { return wanted < range.first; });
    return after != std::begin(ranges) && code <= std::prev(after)->last;
}

/// Whether the character is a combining mark (general category Mn or Me): drawn on the character before it, and
/// on nothing when there is none.
bool isCombiningMark(char32_t code);

/// Whether the character is a format character (general category Cf): it draws nothing, and may change how or in
/// which order its neighbours are drawn (the bidirectional controls, U+202E and the like).
bool isFormatCharacter(char32_t code);

/// Whether East Asian width calls the character wide or full-width (W or F): a terminal draws it in two columns.
bool isWide(char32_t code);

}  // namespace devhost
