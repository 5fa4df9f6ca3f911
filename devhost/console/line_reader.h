#pragma once

#include <iosfwd>
#include <optional>
#include <string>

/// Reads the console's lines. A person at a terminal gets line editing and history (when libedit is there); lines
/// from a file or a pipe are echoed after the prompt, so that the output reads like a session.
class LineReader {
public:
    LineReader(std::istream &input, std::ostream &output, bool interactive);
    ~LineReader();
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    /// The next line, or nothing at the end of the input.
    std::optional<std::string> read(const std::string &prompt);

private:
    std::istream &input_;
    std::ostream &output_;
    bool interactive_;
};
