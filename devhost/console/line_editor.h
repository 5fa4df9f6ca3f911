#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/terminal_input.h"

struct editline;
struct history;

namespace devhost {

class ConsoleOutput;

/// libedit's editor and history at the terminal, driven one character a call, its characters taken from
/// TerminalInput. Its readline emulation is left alone: in the release Debian 12 ships, that emulation's callback
/// mode writes into a buffer it has freed once a line passes 1019 bytes. Its own signal handlers stay off (its
/// default): ours only note a signal (interruptions.h), and the editing loop acts on it.
class LineEditor {
public:
    enum class Ending {
        line,
        tooLong,
        inputEnd,
        stopped
    };
    struct Edited {
        Ending ending;
        std::string line;
    };

    LineEditor();
    ~LineEditor();
    LineEditor(const LineEditor &) = delete;
    LineEditor &operator=(const LineEditor &) = delete;

    /// Whether the editor, its history and the terminal could all be had.
    [[nodiscard]] bool ready() const;
    /// Edits one line under the prompt until it ends, the input ends or a stop is asked for; text that `output`
    /// holds meanwhile is written above the line, which is then drawn again. A line past `longest` bytes is
    /// dropped up to its end (tooLong).
    Edited edit(const std::string &prompt, ConsoleOutput &output, std::size_t longest);
    /// Adds a line to the history.
    void remember(const std::string &line);

private:
    static char *promptOf(editline *line);
    /// libedit's source of characters.
    static int characterFor(editline *line, wchar_t *character);

    Edited editUntilEnded(ConsoleOutput &output, std::size_t longest);
    /// Hands one character to the editor: how the edit ends when that ends it (`tooLong` as the line grows past the
    /// longest, its rest still to drop), nothing while it goes on.
    std::optional<Edited> typeOne(std::size_t longest);
    /// Draws the line again after a resize or with text from elsewhere above it.
    void redraw(ConsoleOutput &output, bool resized);
    /// Gives the terminal back as it was before editing and stops the program, as Ctrl-Z asks.
    void stopForShell();
    /// Sets the terminal for editing again once the program continues, and draws the prompt and the line anew.
    void takeTerminalAgain();
    /// Moves to the first row of the line being typed, however many rows it wraps over at the terminal's width now,
    /// and erases from there down.
    void eraseLine();

    editline *line_;
    struct history *history_;
    std::string prompt_;
    TerminalInput input_;
};

}  // namespace devhost
