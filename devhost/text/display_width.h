#pragma once

#include <cstddef>
#include <string_view>

namespace devhost {

/// How many columns a terminal draws the character in: none for a combining mark or a format character (drawn on
/// the character before it, or not at all), two for a wide or full-width one, one for any other. How a control
/// character shows is its drawer's (a line editor writes ^X).
std::size_t displayWidth(char32_t code);

/// How many columns a terminal draws the UTF-8 text in, each character as displayWidth says; a byte that starts no
/// character takes one.
std::size_t displayWidth(std::string_view text);

}  // namespace devhost
