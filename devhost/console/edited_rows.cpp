#include "console/edited_rows.h"

#include <cwchar>

#include "text/display_width.h"
#include "text/utf8_text.h"

namespace devhost {

namespace {

/// The columns the line editor draws the character in: a control character as ^X, one the C library cannot print
/// (unassigned) as its number, \U+1234 or \U+12345.
std::size_t drawnWidth(char32_t code)
{
    if (code < 0x20 || (code >= 0x7f && code < 0xa0)) {
        return 2;
    }
    if (wcwidth(static_cast<wchar_t>(code)) < 0) {
        return code > 0xffff ? 8 : 7;
    }
    return displayWidth(code);
}

}  // namespace

std::size_t rowsAboveCursor(std::string_view prompt, std::string_view line, std::size_t cursor, std::size_t columns)
{
    if (columns == 0) {
        return 0;
    }
    std::size_t row = 0;
    std::size_t column = 0;
    const auto lay = [&](std::string_view text) {
        while (!text.empty()) {
            const auto character = firstUtf8Char(text);
            // A byte that is no UTF-8 the editor holds as U+DC80 to U+DCFF (TerminalInput), drawn as its number.
            const auto width = character.bytes == 0     ? 7
                               : character.code == '\t' ? 8 - column % 8
                                                        : drawnWidth(character.code);
            text.remove_prefix(character.bytes == 0 ? 1 : character.bytes);
            if (column + width > columns && width <= columns) {
                ++row;
                column = 0;
            }
            column += width;
            if (column >= columns) {
                row += column / columns;
                column %= columns;
            }
        }
    };
    lay(prompt);
    lay(line.substr(0, cursor));
    return row;
}

}  // namespace devhost
