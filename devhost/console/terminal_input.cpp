#include "console/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cwchar>
#include <utility>

#include "console/interruptions.h"
#include "text/utf8_text.h"

namespace devhost {

namespace {

constexpr char32_t kEscapedBytes = 0xdc00;

/// How many bytes the character a lead byte starts takes; 1 for a byte that starts none.
std::size_t characterLength(unsigned char lead)
{
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    return lead >= 0xf0 && lead <= 0xf4 ? 4 : 1;
}

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xc0U) == 0x80U;
}

/// Standard input's terminal opened again, as a descriptor of this reader's own: one that does not block would
/// otherwise be the shell's too, as they share standard input's open file.
int openTerminalAgain()
{
    const char *name = ttyname(STDIN_FILENO);
    return name == nullptr ? -1 : open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

TerminalInput::TerminalInput() : descriptor_(openTerminalAgain()) {}

TerminalInput::~TerminalInput()
{
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}

int TerminalInput::descriptor() const
{
    return descriptor_;
}

bool TerminalInput::holdsBytes() const
{
    return !bytes_.empty() || !ahead_.empty();
}

bool TerminalInput::ended() const
{
    return ended_;
}

bool TerminalInput::readPiece(std::string &piece)
{
    char chunk[65536];
    for (;;) {
        const auto got = read(descriptor_, chunk, sizeof chunk);
        if (got > 0) {
            piece.assign(chunk, static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Nothing now is no end; a hang-up reads as the end (0) or fails (EIO).
        ended_ = ended_ || !(got < 0 && errno == EAGAIN);
        return false;
    }
}

bool TerminalInput::take()
{
    std::string piece;
    if (!ahead_.empty()) {
        piece = std::move(ahead_.front());
        ahead_.pop_front();
        aheadBytes_ -= piece.size();
    }
    else if (!readPiece(piece)) {
        return false;
    }
    bytes_ += piece;
    return true;
}

void TerminalInput::takeAhead()
{
    // The end of the terminal is left for take() to find, once what came before it is handed on.
    const bool ended = ended_;
    std::string piece;
    if (aheadBytes_ < kMostAhead && readPiece(piece)) {
        aheadBytes_ += piece.size();
        ahead_.push_back(std::move(piece));
    }
    ended_ = ended;
}

bool TerminalInput::characterIncomplete() const
{
    const auto length = characterLength(static_cast<unsigned char>(bytes_.front()));
    if (bytes_.size() >= length) {
        return false;
    }
    for (std::size_t i = 1; i < bytes_.size(); ++i) {
        if (!isContinuation(bytes_[i])) {
            return false;
        }
    }
    return true;
}

bool TerminalInput::waitForBytes()
{
    pollfd watched[2] = {{descriptor_, POLLIN, 0}, {interruptionDescriptor(), POLLIN, 0}};
    while (!stopRequested() && !ended_) {
        if (poll(watched, 2, -1) < 0 && errno != EINTR) {
            return false;
        }
        // A resize is left for the editor to apply once this character is in.
        drainInterruptions();
        // Readable, though it may have nothing by now: the terminal drops what is queued at Ctrl-C.
        if ((watched[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && take()) {
            return true;
        }
    }
    return false;
}

std::optional<char32_t> TerminalInput::nextCharacter()
{
    while (bytes_.empty() || characterIncomplete()) {
        if (!ahead_.empty()) {
            take();
            continue;
        }
        if (!waitForBytes()) {
            return std::nullopt;
        }
    }
    auto character = firstUtf8Char(bytes_);
    if (character.bytes == 0) {
        character = {kEscapedBytes + static_cast<unsigned char>(bytes_.front()), 1};
    }
    bytes_.erase(0, character.bytes);
    return character.code;
}

bool TerminalInput::dropLine()
{
    do {
        const auto end = bytes_.find_first_of("\r\n");
        if (end != std::string::npos) {
            bytes_.erase(0, end + 1);
            return true;
        }
        bytes_.clear();
    } while (take());
    return false;
}

std::string TerminalInput::bytesOf(std::wstring_view characters)
{
    std::string bytes;
    std::mbstate_t state{};
    char encoded[MB_LEN_MAX];
    for (const wchar_t character : characters) {
        const auto code = static_cast<char32_t>(character);
        if (code >= kEscapedBytes + 0x80 && code <= kEscapedBytes + 0xff) {
            bytes += static_cast<char>(code - kEscapedBytes);
            continue;
        }
        const auto length = std::wcrtomb(encoded, character, &state);
        if (length != static_cast<std::size_t>(-1)) {
            bytes.append(encoded, length);
        }
    }
    return bytes;
}

}  // namespace devhost
