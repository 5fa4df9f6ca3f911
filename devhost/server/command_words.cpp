#include "server/command_words.h"

#include <algorithm>

namespace devhost {

namespace {

constexpr std::string_view blanks = " \t";

}  // namespace

std::vector<Word> splitWords(std::string_view line)
{
    std::vector<Word> words;
    std::size_t begin = line.find_first_not_of(blanks);
    while (begin != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(blanks, begin), line.size());
        words.push_back({line.substr(begin, end - begin), begin});
        begin = line.find_first_not_of(blanks, end);
    }
    return words;
}

std::string unknownCommand(std::string_view name)
{
    return "Unknown command: " + std::string(name) +
           ". Please check that the command exists and that you have permission to use it.";
}

}  // namespace devhost
