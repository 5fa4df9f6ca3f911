#pragma once

#include <functional>
#include <string>

namespace devhost {

/// Something that happens on the simulated server: a log line, a message to a player or the console, a form
/// opened or closed, a command dispatched.
struct HostEvent {
    enum class Kind {
        Log,
        Message,
        FormOpened,
        FormClosed,
        Command,
    };
    Kind kind;
    /// The logger's name, the recipient, the sender or the player.
    std::string subject;
    std::string text;
    /// An error message, a warning or worse log line, or a command that failed.
    bool error = false;
};

using EventSink = std::function<void(const HostEvent &)>;

}  // namespace devhost
