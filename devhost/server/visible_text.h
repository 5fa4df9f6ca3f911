#pragma once

#include <string>
#include <string_view>

/// The text with each control character (C0, DEL, C1) and each byte that is not part of a UTF-8 character written
/// out as an escape ("\x1b", "\u009b", "\xa7"), so that it shows as characters and never acts on the terminal.
/// Newlines stay when the text is several lines on purpose.
std::string visibleText(std::string_view text, bool keepNewlines = false);
