#include "console/arguments.h"

#include <algorithm>
#include <utility>

#include "console/console_error.h"
#include "console/line_words.h"

namespace devhost {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

Arguments::Arguments(const std::string &text) : rest_(trimmed(text)) {}

std::string Arguments::word(std::string_view what)
{
    if (rest_.empty()) {
        throw ConsoleError("missing " + std::string(what));
    }
    if (rest_.front() != '"') {
        auto split = splitFirstWord(rest_);
        rest_ = std::move(split.rest);
        return split.word;
    }
    std::string word;
    std::size_t i = 1;
    bool closed = false;
    while (i < rest_.size() && !closed) {
        const char c = rest_[i++];
        if (c == '\\' && i < rest_.size() && (rest_[i] == '"' || rest_[i] == '\\')) {
            word += rest_[i++];
        }
        else if (c == '"') {
            closed = true;
        }
        else {
            word += c;
        }
    }
    if (!closed) {
        throw ConsoleError("the quoted " + std::string(what) + " has no closing quote");
    }
    if (i < rest_.size() && !isBlank(rest_[i])) {
        throw ConsoleError("a blank must follow the quoted " + std::string(what));
    }
    rest_ = trimmed(std::string_view(rest_).substr(i));
    return word;
}

std::size_t Arguments::wholeNumber(std::string_view what)
{
    const auto text = word(what);
    const bool digits = !text.empty() && text.size() <= 9 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) {
        throw ConsoleError(std::string(what) + " must be a whole number, not '" + text + "'");
    }
    return std::stoul(text);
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

std::string Arguments::grammar()
{
    return "Arguments are words between blanks. A word in double quotes may hold blanks or be empty (\\\" and \\\\\n"
           "inside it stand for \" and \\). LINE, JSON and TEXT are the rest of the line as it stands. A word more\n"
           "than a command takes is an error.\n";
}

}  // namespace devhost
