#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace devhost {

/// What is typed at the terminal that is standard input, for the line editor. It is read through a descriptor of
/// its own that never blocks, so that a stop (interruptions.h) is heard whatever is waited for (a paste the
/// terminal dropped on Ctrl-C, the rest of a character), and what arrives at once is taken at once, a paste in
/// pieces of 64 KiB. What the terminal holds is taken ahead of the editor, up to kMostAhead: the terminal acts on a
/// Ctrl-C only once it has handed on what was typed before it, so that a long paste taken at the editor's pace would
/// keep the Ctrl-C after it unheard. A byte that starts no UTF-8 character is handed on as a character of its own,
/// U+DC80 to U+DCFF (as Python's "surrogateescape"), so that the line it is in is refused with it written out rather
/// than losing it.
class TerminalInput {
public:
    /// The most bytes taken ahead of the editor.
    static constexpr std::size_t kMostAhead = std::size_t{16} << 20U;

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
    /// Takes what the terminal has now, or else what was taken ahead; false when there is nothing.
    bool take();
    /// Takes a piece of what the terminal has now, to be handed on after what is held, unless kMostAhead bytes wait.
    void takeAhead();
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
    /// Reads what the terminal has now, up to 64 KiB; false when it has nothing, noting when it ended.
    [[nodiscard]] bool readPiece(std::string &piece);

    std::string bytes_;
    /// What was taken ahead, piece by piece, each moved to bytes_ whole once that is used up, so that no character
    /// is taken off the front of a long text.
    std::deque<std::string> ahead_;
    std::size_t aheadBytes_ = 0;
    bool ended_ = false;
};

}  // namespace devhost
