#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace devhost {

/// What is typed at the terminal that is standard input, for the line editor. It is read through a descriptor of
/// its own that never blocks, so that a stop (interruptions.h) is heard whatever is waited for (a paste the
/// terminal dropped on Ctrl-C, the rest of a character), and what arrives at once is taken at once, a paste in
/// pieces of 64 KiB. A byte that starts no UTF-8 character is handed on as a character of its own, U+DC80 to U+DCFF
/// (as Python's "surrogateescape"), so that the line it is in is refused with it written out rather than losing it.
class TerminalInput {
public:
    TerminalInput();
    ~TerminalInput();
    TerminalInput(const TerminalInput &) = delete;
    TerminalInput &operator=(const TerminalInput &) = delete;

    /// -1 when the terminal could not be opened again.
    [[nodiscard]] int descriptor() const;
    /// Whether bytes were taken that are not handed on yet.
    [[nodiscard]] bool holdsBytes() const;
    /// Whether the terminal ended (a hang-up) or could not be read.
    [[nodiscard]] bool ended() const;
    /// Takes what the terminal has now; false when it has nothing.
    bool take();
    /// The next character, waiting for its bytes; nothing when a stop is asked for or the terminal ends first.
    std::optional<char32_t> nextCharacter();
    /// Drops what was typed up to the end of the line and that end, taking all the terminal has now; false while
    /// the end is still to come.
    bool dropLine();

    /// The characters as the bytes they stand for: UTF-8, each escaped byte as itself.
    static std::string bytesOf(std::wstring_view characters);

private:
    /// Whether the bytes held start with a character that more bytes may still complete.
    [[nodiscard]] bool characterIncomplete() const;
    /// Waits until the terminal has bytes; false when a stop is asked for or the terminal ends.
    bool waitForBytes();

    int descriptor_;
    std::string bytes_;
    bool ended_ = false;
};

}  // namespace devhost
