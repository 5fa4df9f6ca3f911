#pragma once

#include <string>
#include <string_view>

namespace devhost {

/// A value given on the command line, in single quotes for an error message that says what was wrong with it: cut
/// after its first 40 bytes, saying how long it was, so that a huge value does not flood the terminal.
std::string quotedValue(std::string_view value);

}  // namespace devhost
