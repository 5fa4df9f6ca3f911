#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

/// One word of a command line and where it starts, so that a syntax error can quote what surrounds it.
struct Word {
    std::string_view text;
    std::size_t begin;
};

/// The words of a command line, split at blanks and tabs as the game splits them.
std::vector<Word> splitWords(std::string_view line);

/// The game's answer to a command it does not have, or that the sender may not use.
std::string unknownCommand(std::string_view name);

}  // namespace devhost
