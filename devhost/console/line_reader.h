#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "console/console_output.h"
#include "session/versioned_mutex.h"

namespace devhost {

class LineEditor;

/// Reads the console's lines. A person at a terminal gets line editing and history (when libedit is there), in
/// UTF-8, and text that arrives from another thread while they type is written above their line, which is then
/// redrawn. Lines from a file or a pipe are echoed after the prompt, control characters escaped, so that the output
/// reads like a session; a byte-order mark before the first is skipped. The reader's thread unlocks the host's
/// mutex (when given one) while it waits for a line.
class LineReader {
public:
    /// The longest line read, in bytes; a longer one is an error rather than memory without end.
    static constexpr std::size_t kLongestLine = 65536;
    /// The longest line taken at a terminal, in bytes: the line editor draws the whole line again at each
    /// character, so that a longer paste would take seconds to show.
    static constexpr std::size_t kLongestEditedLine = 4096;

    /// The line editor reads and draws characters beyond ASCII only in a UTF-8 locale, so this sets one for
    /// character handling, whatever the environment names. The C library's locale is shared by every thread: call
    /// it at start, before any other thread runs.
    static void useUtf8Characters();

    LineReader(std::istream &input, ConsoleOutput &output, bool interactive, VersionedMutex *hostMutex = nullptr);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    /// The next line, or nothing at the end of the input. Throws ConsoleError for a line longer than kLongestLine
    /// (kLongestEditedLine at a terminal, where the line is dropped up to its end and the next one is read);
    /// input from a file or a pipe ends there, as what follows cannot be trusted to be lines.
    std::optional<std::string> read(const std::string &prompt);
    /// The next line from a file or a pipe, not echoed: what follows the end of a script.
    std::optional<std::string> next();

private:
    std::optional<std::string> readEdited(const std::string &prompt);
    std::optional<std::string> readStream();

    std::istream &input_;
    ConsoleOutput &output_;
    bool interactive_;
    VersionedMutex *hostMutex_;
    std::unique_ptr<LineEditor> editor_;
    bool firstLine_ = true;
    bool ended_ = false;
};

}  // namespace devhost
