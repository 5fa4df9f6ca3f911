#include "console/line_reader.h"

#include <cstdlib>
#include <istream>
#include <ostream>

#ifdef DEVHOST_HAVE_LIBEDIT
#include <editline/readline.h>
#endif

LineReader::LineReader(std::istream &input, std::ostream &output, bool interactive, HostTurns *turns)
    : input_(input), output_(output), interactive_(interactive), turns_(turns)
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (interactive_) {
        rl_readline_name = "devhost";
        using_history();
    }
#endif
}

LineReader::~LineReader()
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (interactive_) {
        clear_history();
    }
#endif
}

std::optional<std::string> LineReader::read(const std::string &prompt)
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (interactive_) {
        output_.flush();
        char *typed = nullptr;
        {
            const TurnPause waiting(turns_);
            typed = readline(prompt.c_str());
        }
        if (typed == nullptr) {
            output_ << "\n";
            return std::nullopt;
        }
        std::string line(typed);
        std::free(typed);
        if (!line.empty()) {
            add_history(line.c_str());
        }
        return line;
    }
#endif
    if (interactive_) {
        output_ << prompt << std::flush;
    }
    std::string line;
    bool read = false;
    {
        const TurnPause waiting(turns_);
        read = static_cast<bool>(std::getline(input_, line));
    }
    if (!read) {
        if (interactive_) {
            output_ << "\n";
        }
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // A line read from a file is shown as if it had been typed.
    if (!interactive_) {
        output_ << prompt << line << "\n";
    }
    return line;
}
