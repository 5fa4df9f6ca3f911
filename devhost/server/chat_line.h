#pragma once

#include <cstddef>
#include <string>

namespace devhost {

/// One message a player or the console received.
struct ChatLine {
    std::string text;
    /// Sent as an error message.
    bool error;

    bool operator==(const ChatLine &) const = default;
};

inline std::size_t keptBytes(const ChatLine &line)
{
    return line.text.size();
}

}  // namespace devhost
