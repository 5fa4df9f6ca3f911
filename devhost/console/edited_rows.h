#pragma once

#include <cstddef>
#include <string_view>

namespace devhost {

/// How many rows above the cursor a line being edited starts, at a terminal `columns` wide: the prompt and the
/// line laid out as the line editor lays them out (a row that fills moves the cursor to the next one; a wide
/// character that does not fit goes to the next row; a control character takes two columns, as ^X, and a byte that is
/// no UTF-8 seven, as \U+DCFF), the cursor `cursor` bytes into the line, each character as wide as displayWidth says.
/// Needs the program's UTF-8 locale (LineReader::useUtf8Characters) to tell the characters the editor cannot print,
/// which it shows as their numbers.
std::size_t rowsAboveCursor(std::string_view prompt, std::string_view line, std::size_t cursor, std::size_t columns);

}  // namespace devhost
