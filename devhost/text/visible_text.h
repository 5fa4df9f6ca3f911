#pragma once

#include <string>
#include <string_view>

namespace devhost {

/// The text with each control character (C0, DEL, C1), each format character (the controls of the writing
/// direction such as U+202E, zero-width ones) and each byte that is not part of a UTF-8 character written out as an
/// escape ("\x1b", "\u009b", "\u202e", "\xa7"), so that it shows as characters and never acts on the terminal or
/// reorders what is around it. Newlines stay when the text is several lines on purpose.
std::string visibleText(std::string_view text, bool keepNewlines = false);

}  // namespace devhost
