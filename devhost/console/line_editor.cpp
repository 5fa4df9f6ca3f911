#include "console/line_editor.h"

#include <histedit.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "console/console_output.h"
#include "console/edited_rows.h"
#include "console/interruptions.h"

namespace devhost {

namespace {

void bind(EditLine *line, const char *keys, const char *action)
{
    el_set(line, EL_BIND, keys, action, static_cast<const char *>(nullptr));
}

LineEditor &editorOf(EditLine *line)
{
    void *editor = nullptr;
    el_get(line, EL_CLIENTDATA, &editor);
    return *static_cast<LineEditor *>(editor);
}

/// The terminal's width now, which may have changed since the line editor last looked.
std::size_t terminalColumns(EditLine *line)
{
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    int columns = 0;
    el_get(line, EL_GETTC, "co", &columns);
    return columns > 0 ? static_cast<std::size_t>(columns) : 80;
}

}  // namespace

LineEditor::LineEditor() : line_(el_init("devhost", stdin, stdout, stderr)), history_(history_init())
{
    if (!ready()) {
        return;
    }
    HistEvent event{};
    history(history_, &event, H_SETSIZE, 1000);
    el_set(line_, EL_CLIENTDATA, this);
    el_set(line_, EL_PROMPT, &LineEditor::promptOf);
    el_set(line_, EL_GETCFN, &LineEditor::characterFor);
    el_set(line_, EL_EDITOR, "emacs");
    el_set(line_, EL_HIST, history, history_);
    // The keys a readline user expects, beside emacs's own:
    bind(line_, "^R", "em-inc-search-prev");
    bind(line_, "\\e[1~", "ed-move-to-beg");
    bind(line_, "\\e[H", "ed-move-to-beg");
    bind(line_, "\\e[4~", "ed-move-to-end");
    bind(line_, "\\e[F", "ed-move-to-end");
    bind(line_, "\\e[3~", "ed-delete-next-char");
    bind(line_, "\\e[1;5C", "em-next-word");
    bind(line_, "\\e[1;5D", "ed-prev-word");
    el_source(line_, nullptr);
    catchSuspension();
}

LineEditor::~LineEditor()
{
    if (line_ != nullptr) {
        el_end(line_);
    }
    if (history_ != nullptr) {
        history_end(history_);
    }
}

bool LineEditor::ready() const
{
    return line_ != nullptr && history_ != nullptr && input_.descriptor() >= 0;
}

char *LineEditor::promptOf(EditLine *line)
{
    return editorOf(line).prompt_.data();
}

int LineEditor::characterFor(EditLine *line, wchar_t *character)
{
    const auto next = editorOf(line).input_.nextCharacter();
    if (!next) {
        return -1;
    }
    *character = static_cast<wchar_t>(*next);
    return 1;
}

LineEditor::Edited LineEditor::edit(const std::string &prompt, ConsoleOutput &output, std::size_t longest)
{
    prompt_ = prompt;
    // Unbuffered, each call takes one character; switching it on starts an empty line under the prompt.
    el_set(line_, EL_UNBUFFERED, 1);
    auto edited = editUntilEnded(output, longest);
    el_set(line_, EL_UNBUFFERED, 0);
    // Empties a line that never ended in the editor, which switching to unbuffered again does not.
    el_reset(line_);
    return edited;
}

LineEditor::Edited LineEditor::editUntilEnded(ConsoleOutput &output, std::size_t longest)
{
    pollfd watched[3] = {
        {input_.descriptor(), POLLIN, 0}, {output.wakeDescriptor(), POLLIN, 0}, {interruptionDescriptor(), POLLIN, 0}};
    bool dropping = false;
    for (;;) {
        // What was taken already is handed on before more is waited for.
        if (poll(watched, 3, input_.holdsBytes() ? 0 : -1) < 0 && errno != EINTR) {
            return {Ending::inputEnd, {}};
        }
        drainInterruptions();
        if (stopRequested()) {
            return {Ending::stopped, {}};
        }
        if (takeSuspension()) {
            stopForShell();
        }
        if (takeContinuation()) {
            takeTerminalAgain();
        }
        const bool resized = takeResize();
        if (resized || (watched[1].revents & POLLIN) != 0) {
            redraw(output, resized);
        }
        if (!input_.holdsBytes() && (watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
            continue;
        }
        // Behind a paste that is still to be handed on, the terminal may hold a Ctrl-C it acts on once it is read.
        if (input_.holdsBytes() && (watched[0].revents & POLLIN) != 0) {
            input_.takeAhead();
        }
        // Past the longest line its rest is dropped in bulk, up to its end, and never reaches the editor.
        if (dropping) {
            if (input_.dropLine()) {
                return {Ending::tooLong, {}};
            }
            if (input_.ended()) {
                return {Ending::inputEnd, {}};
            }
            continue;
        }
        auto typed = typeOne(longest);
        if (typed && typed->ending != Ending::tooLong) {
            return *typed;
        }
        dropping = typed.has_value();
    }
}

std::optional<LineEditor::Edited> LineEditor::typeOne(std::size_t longest)
{
    int count = 0;
    const wchar_t *text = el_wgets(line_, &count);
    if (stopRequested()) {
        return Edited{Ending::stopped, {}};
    }
    if (input_.ended()) {
        return Edited{Ending::inputEnd, {}};
    }
    // Nothing, as the line is empty now (an edit). The text may run on past the count, as the editor ends it only
    // at the line's end.
    if (text == nullptr || count <= 0) {
        return std::nullopt;
    }
    std::wstring_view line(text, static_cast<std::size_t>(count));
    // Ctrl-D on an empty line: the input's end.
    if (line == L"\x04") {
        return Edited{Ending::inputEnd, {}};
    }
    if (line.ends_with(L'\n')) {
        line.remove_suffix(1);
        return Edited{Ending::line, TerminalInput::bytesOf(line)};
    }
    if (TerminalInput::bytesOf(line).size() > longest) {
        return Edited{Ending::tooLong, {}};
    }
    return std::nullopt;
}

void LineEditor::redraw(ConsoleOutput &output, bool resized)
{
    if (resized) {
        // libedit keeps the cursor's row and column through a resize, though the new screen may hold fewer, and
        // writes there at the next character: the line is erased and drawn anew from a cleared display first.
        el_resize(line_);
        eraseLine();
        output.writeHeld([] {});
    }
    else {
        // Text from elsewhere goes above the line being typed, which is then drawn again below it.
        output.writeHeld([&] { eraseLine(); });
    }
    el_set(line_, EL_REFRESH);
}

void LineEditor::stopForShell()
{
    el_set(line_, EL_PREP_TERM, 0);
    std::fflush(stdout);
    suspendNow();
}

void LineEditor::takeTerminalAgain()
{
    // Whoever had the terminal meanwhile may have set a mode of its own (a shell sets its own when a job stops):
    // editing's is set again, and the prompt and the line are drawn anew where the cursor is now.
    el_set(line_, EL_PREP_TERM, 0);
    el_set(line_, EL_PREP_TERM, 1);
    std::fputs("\r", stdout);
    el_set(line_, EL_REFRESH);
}

void LineEditor::eraseLine()
{
    const LineInfoW *typed = el_wline(line_);
    const auto line =
        TerminalInput::bytesOf({typed->buffer, static_cast<std::size_t>(typed->lastchar - typed->buffer)});
    const auto cursor =
        TerminalInput::bytesOf({typed->buffer, static_cast<std::size_t>(typed->cursor - typed->buffer)});
    const auto above = rowsAboveCursor(prompt_, line, cursor.size(), terminalColumns(line_));
    if (above > 0) {
        std::fprintf(stdout, "\x1b[%zuA", above);
    }
    std::fputs("\r\x1b[J", stdout);
}

void LineEditor::remember(const std::string &line)
{
    HistEvent event{};
    history(history_, &event, H_ENTER, line.c_str());
}

}  // namespace devhost
