#pragma once

#include <string>
#include <string_view>

namespace devhost {

/// The first word of a line and the rest after the blanks that follow it.
struct SplitLine {
    std::string word;
    std::string rest;
};

SplitLine splitFirstWord(std::string_view line);
/// The line without blanks at either end.
std::string trimmed(std::string_view line);
/// "\n" as a newline and "\\" as a backslash, so that a text of several lines fits on one line.
std::string unescaped(std::string_view text);
/// The reverse of unescaped; any other control character is written out as visibleText writes it.
std::string escaped(std::string_view text);

}  // namespace devhost
