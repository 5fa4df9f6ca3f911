#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "session/host_turns.h"

/// Reads the console's lines. A person at a terminal gets line editing and history (when libedit is there); lines
/// from a file or a pipe are echoed after the prompt, so that the output reads like a session. The reader's thread
/// gives up its turn on the host (when it has turns) while it waits for a line.
class LineReader {
public:
    LineReader(std::istream &input, std::ostream &output, bool interactive, HostTurns *turns = nullptr);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    /// The next line, or nothing at the end of the input.
    std::optional<std::string> read(const std::string &prompt);

private:
    std::istream &input_;
    std::ostream &output_;
    bool interactive_;
    HostTurns *turns_;
};
