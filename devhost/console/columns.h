#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devhost {

/// The text with blanks after it to fill the width, or as it stands when it is as wide or wider.
std::string padded(std::string text, std::size_t width);

/// One line of a help list: the usage in its column, then what it does.
std::string helpRow(std::string usage, std::string_view summary, std::size_t usageWidth);

/// The lead in front of the text's first line and blanks as wide as it in front of the others, so that a text of
/// several lines stays lined up under its first. Both may hold "§" codes, which take no room.
std::string hangingLines(const std::string &lead, const std::string &text);

}  // namespace devhost
