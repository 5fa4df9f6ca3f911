#pragma once

#include <cstddef>
#include <string_view>

namespace devhost {

/// One character at the start of a UTF-8 text: its code point and how many bytes it takes. `bytes` is 0 when the
/// text does not start with a well-formed character (a stray, overlong or truncated sequence, or a surrogate).
struct Utf8Char {
    char32_t code;
    std::size_t bytes;
};

/// The character at the start of a non-empty text.
Utf8Char firstUtf8Char(std::string_view text);
/// Whether the whole text is well-formed UTF-8.
bool isUtf8(std::string_view text);
/// C0 and C1 control characters and DEL: what a terminal may take as a command rather than a character.
bool isControl(char32_t code);

}  // namespace devhost
