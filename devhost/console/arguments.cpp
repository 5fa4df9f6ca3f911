#include "console/arguments.h"

#include <utility>

#include "console/console_error.h"
#include "console/line_words.h"

Arguments::Arguments(std::string text) : rest_(std::move(text)) {}

std::string Arguments::word(std::string_view what)
{
    auto split = splitFirstWord(rest_);
    if (split.word.empty()) {
        throw ConsoleError("missing " + std::string(what));
    }
    rest_ = std::move(split.rest);
    return split.word;
}

std::string Arguments::rest(std::string_view what)
{
    if (rest_.empty()) {
        throw ConsoleError("missing " + std::string(what));
    }
    return std::exchange(rest_, "");
}

bool Arguments::empty() const
{
    return rest_.empty();
}

void Arguments::end() const
{
    if (!rest_.empty()) {
        throw ConsoleError("unexpected '" + rest_ + "'");
    }
}
