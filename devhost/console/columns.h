#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The text with blanks after it to fill the width, or as it stands when it is as wide or wider.
std::string padded(std::string text, std::size_t width);

/// One line of a help list: the usage in its column, then what it does.
std::string helpRow(std::string usage, std::string_view summary, std::size_t usageWidth);
