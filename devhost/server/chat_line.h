#pragma once

#include <string>

/// One message a player or the console received.
struct ChatLine {
    std::string text;
    /// Sent as an error message.
    bool error;

    bool operator==(const ChatLine &) const = default;
};
