#pragma once

#include <string>

namespace devhost {

/// One message a player or the console received.
struct ChatLine {
    std::string text;
    /// Sent as an error message.
    bool error;

    bool operator==(const ChatLine &) const = default;
};

}  // namespace devhost
