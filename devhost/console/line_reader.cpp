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
#include <histedit.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace devhost {

namespace {

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

ConsoleError tooLong(std::size_t longest)
{
    return ConsoleError("the line is longer than " + std::to_string(longest) + " bytes");
}

#ifdef DEVHOST_HAVE_LIBEDIT
/// The terminal's width now, which may have changed since the line editor last looked.
std::size_t terminalColumns(EditLine *editor)
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    int columns = 0;
    el_get(editor, EL_GETTC, "co", &columns);
    return columns > 0 ? static_cast<std::size_t>(columns) : 80;
}

/// Moves to the first row of the line being typed, however many rows it wraps over at the terminal's width now,
/// and erases from there down.
void eraseEditedLine(EditLine *editor, const std::string &prompt)
{
    const LineInfo *typed = el_line(editor);
    const std::string_view line(typed->buffer, static_cast<std::size_t>(typed->lastchar - typed->buffer));
    const auto cursor = static_cast<std::size_t>(typed->cursor - typed->buffer);
    const auto above = rowsAboveCursor(prompt, line, std::min(cursor, line.size()), terminalColumns(editor));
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

#ifdef DEVHOST_HAVE_LIBEDIT
/// libedit's editor and history, driven one character a call. Its readline emulation is left alone: in the release
/// Debian 12 ships, that emulation's callback mode writes into a buffer it has freed once a line passes 1019 bytes.
struct LineReader::Editor {
    EditLine *line = el_init("devhost", stdin, stdout, stderr);
    History *history = history_init();
    std::string prompt;

    Editor() = default;
    Editor(const Editor &) = delete;
    Editor &operator=(const Editor &) = delete;
    ~Editor()
    {
        if (line != nullptr) {
            el_end(line);
        }
        if (history != nullptr) {
            history_end(history);
        }
    }

    static char *promptOf(EditLine *line)
    {
        void *editor = nullptr;
        el_get(line, EL_CLIENTDATA, &editor);
        return static_cast<Editor *>(editor)->prompt.data();
    }
};

namespace {

void bind(EditLine *line, const char *keys, const char *action)
{
    el_set(line, EL_BIND, keys, action, static_cast<const char *>(nullptr));
}

}  // namespace
#else
struct LineReader::Editor {};
#endif

LineReader::LineReader(std::istream &input, ConsoleOutput &output, bool interactive, VersionedMutex *hostMutex)
    : input_(input), output_(output), interactive_(interactive), hostMutex_(hostMutex)
{
#ifdef DEVHOST_HAVE_LIBEDIT
    if (!interactive_) {
        return;
    }
    editor_ = std::make_unique<Editor>();
    EditLine *line = editor_->line;
    if (line == nullptr || editor_->history == nullptr) {
        editor_.reset();
        return;
    }
    HistEvent event{};
    history(editor_->history, &event, H_SETSIZE, 1000);
    el_set(line, EL_CLIENTDATA, editor_.get());
    el_set(line, EL_PROMPT, &Editor::promptOf);
    el_set(line, EL_EDITOR, "emacs");
    el_set(line, EL_HIST, history, editor_->history);
    // The editor's own signal handlers stay off (its default): ours only note a signal (interruptions.h), and the
    // loop below acts on it. The keys a readline user expects, beside emacs's own:
    bind(line, "^R", "em-inc-search-prev");
    bind(line, "\\e[1~", "ed-move-to-beg");
    bind(line, "\\e[H", "ed-move-to-beg");
    bind(line, "\\e[4~", "ed-move-to-end");
    bind(line, "\\e[F", "ed-move-to-end");
    bind(line, "\\e[3~", "ed-delete-next-char");
    bind(line, "\\e[1;5C", "em-next-word");
    bind(line, "\\e[1;5D", "ed-prev-word");
    el_source(line, nullptr);
#endif
}

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::read(const std::string &prompt)
{
    if (stopRequested()) {
        return std::nullopt;
    }
#ifdef DEVHOST_HAVE_LIBEDIT
    if (editor_) {
        return readEdited(prompt);
    }
#endif
    if (interactive_) {
        output_.write(prompt);
    }
    std::optional<std::string> line;
    {
        const UnlockGuard waiting(hostMutex_);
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
            throw tooLong(kLongestLine);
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
    EditLine *editor = editor_->line;
    editor_->prompt = prompt;
    std::optional<std::string> typed;
    // Past the longest line the rest of it, up to its end, is read here and dropped, and never reaches the editor.
    bool dropping = false;
    output_.startHolding();
    // Unbuffered, each call reads one character; switching it on starts an empty line under the prompt.
    el_set(editor, EL_UNBUFFERED, 1);
    {
        const UnlockGuard waiting(hostMutex_);
        pollfd watched[3] = {
            {STDIN_FILENO, POLLIN, 0}, {output_.wakeDescriptor(), POLLIN, 0}, {interruptionDescriptor(), POLLIN, 0}};
        for (;;) {
            if (poll(watched, 3, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            if ((watched[2].revents & POLLIN) != 0 && takeInterruptions()) {
                el_resize(editor);
            }
            if (stopRequested()) {
                break;
            }
            if ((watched[1].revents & POLLIN) != 0) {
                // Text from elsewhere goes above the line being typed, which is then drawn again below it.
                output_.writeHeld([&] { eraseEditedLine(editor, prompt); });
                el_set(editor, EL_REFRESH);
            }
            if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                break;
            }
            if ((watched[0].revents & POLLIN) == 0) {
                continue;
            }
            if (dropping) {
                char byte = 0;
                if (::read(STDIN_FILENO, &byte, 1) != 1 || byte == '\r' || byte == '\n') {
                    break;
                }
                continue;
            }
            errno = 0;
            int count = 0;
            const char *text = el_gets(editor, &count);
            if (text == nullptr) {
                // Nothing, as the line is empty now (an edit), unless the terminal failed.
                if (errno != 0 && errno != EINTR) {
                    break;
                }
                continue;
            }
            // The count, in bytes; the text may run on past it, as the editor ends it only at the line's end.
            std::string_view line(text, static_cast<std::size_t>(std::max(count, 0)));
            // Ctrl-D on an empty line: the input's end.
            if (line == "\x04") {
                break;
            }
            if (line.ends_with('\n')) {
                line.remove_suffix(1);
                typed = std::string(line);
                break;
            }
            dropping = line.size() > kLongestEditedLine;
        }
    }
    el_set(editor, EL_UNBUFFERED, 0);
    // Empties a line that never ended in the editor, which switching to unbuffered again does not.
    el_reset(editor);
    output_.stopHolding();
    if (dropping && !stopRequested()) {
        output_.write("\n");
        throw tooLong(kLongestEditedLine);
    }
    if (!typed) {
        output_.write("\n");
        return std::nullopt;
    }
    if (!typed->empty()) {
        HistEvent event{};
        history(editor_->history, &event, H_ENTER, typed->c_str());
    }
    return typed;
}
#endif

}  // namespace devhost
