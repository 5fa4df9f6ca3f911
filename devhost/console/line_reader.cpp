#include "console/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <string>
#include <utility>

#include "console/console_error.h"
#include "console/edited_rows.h"
#include "console/interruptions.h"
#include "text/visible_text.h"

#ifdef DEVHOST_HAVE_LIBEDIT
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <editline/readline.h>
#endif

namespace devhost {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

ConsoleError tooLong()
{
    return ConsoleError("the line is longer than " + std::to_string(LineReader::kLongestLine) + " bytes");
}

#ifdef DEVHOST_HAVE_LIBEDIT
/// The line libedit's callback hands over; it calls a plain function, and one line is read at a time.
struct EditedLine {
    bool done = false;
    std::optional<std::string> text;
};
EditedLine *editedLine = nullptr;

void takeEditedLine(char *text)
{
    editedLine->done = true;
    if (text != nullptr) {
        editedLine->text = text;
        std::free(text);
    }
}

/// The terminal's width now, which may have changed since the line editor last looked.
std::size_t terminalColumns()
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    int rows = 0;
    int columns = 0;
    rl_get_screen_size(&rows, &columns);
    return columns > 0 ? static_cast<std::size_t>(columns) : 80;
}

/// Moves to the first row of the line being typed, however many rows it wraps over at the terminal's width now,
/// and erases from there down.
void eraseEditedLine(const std::string &prompt)
{
    const std::string_view line = rl_line_buffer != nullptr ? rl_line_buffer : "";
    const auto cursor = static_cast<std::size_t>(std::max(rl_point, 0));
    const auto above = rowsAboveCursor(prompt, line, std::min(cursor, line.size()), terminalColumns());
    if (above > 0) {
        std::fprintf(stdout, "\x1b[%zuA", above);
    }
    std::fputs("\r\x1b[J", stdout);
}
#endif

}  // namespace

void LineReader::useUtf8Characters()
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
#endif
}

LineReader::LineReader(std::istream &input, ConsoleOutput &output, bool interactive, HostTurns *turns)
    : input_(input), output_(output), interactive_(interactive), turns_(turns)
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (interactive_) {
        rl_readline_name = "devhost";
        // The editor's own handlers would send the signal on to the whole process group; ours only note it
        // (interruptions.h), and the loop below acts on it. The editor reads this once, as it starts.
        rl_catch_signals = 0;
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
    if (stopRequested()) {
        return std::nullopt;
    }
#ifdef DEVHOST_HAVE_LIBEDIT
    if (interactive_) {
        return readEdited(prompt);
    }
#endif
    if (interactive_) {
        output_.write(prompt);
    }
    std::optional<std::string> line;
    {
        const TurnPause waiting(turns_);
        line = readStream();
    }
    if (!line) {
        if (interactive_) {
            output_.write("\n");
        }
        return std::nullopt;
    }
    // A line read from a file is shown as if it had been typed.
    if (!interactive_) {
        output_.write(prompt + visibleText(*line) + "\n");
    }
    return line;
}

std::optional<std::string> LineReader::next()
{
    return readStream();
}

std::optional<std::string> LineReader::readStream()
{
    if (ended_) {
        return std::nullopt;
    }
    auto *buffer = input_.rdbuf();
    std::string line;
    bool any = false;
    for (auto c = buffer->sbumpc(); c != std::char_traits<char>::eof(); c = buffer->sbumpc()) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() == kLongestLine) {
            ended_ = true;
            throw tooLong();
        }
        line += static_cast<char>(c);
    }
    if (!any) {
        ended_ = true;
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (std::exchange(firstLine_, false) && line.starts_with(kByteOrderMark)) {
        line.erase(0, kByteOrderMark.size());
    }
    return line;
}

#ifdef DEVHOST_HAVE_LIBEDIT
std::optional<std::string> LineReader::readEdited(const std::string &prompt)
{
    EditedLine typed;
    editedLine = &typed;
    output_.startHolding();
    rl_callback_handler_install(prompt.c_str(), takeEditedLine);
    {
        const TurnPause waiting(turns_);
        pollfd watched[3] = {
            {STDIN_FILENO, POLLIN, 0}, {output_.wakeDescriptor(), POLLIN, 0}, {interruptionDescriptor(), POLLIN, 0}};
        while (!typed.done) {
            if (poll(watched, 3, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            if ((watched[2].revents & POLLIN) != 0 && takeInterruptions()) {
                rl_resize_terminal();
            }
            if (stopRequested()) {
                break;
            }
            if ((watched[1].revents & POLLIN) != 0) {
                // Text from elsewhere goes above the line being typed, which is then drawn again below it.
                output_.writeHeld([&] { eraseEditedLine(prompt); });
                rl_forced_update_display();
            }
            if ((watched[0].revents & POLLIN) != 0) {
                rl_callback_read_char();
            }
            else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                break;
            }
        }
    }
    rl_callback_handler_remove();
    editedLine = nullptr;
    output_.stopHolding();
    if (!typed.text) {
        output_.write("\n");
        return std::nullopt;
    }
    if (typed.text->size() > kLongestLine) {
        throw tooLong();
    }
    if (!typed.text->empty()) {
        add_history(typed.text->c_str());
    }
    return typed.text;
}
#endif

}  // namespace devhost
