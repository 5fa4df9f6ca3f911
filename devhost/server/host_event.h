#pragma once

#include <functional>
#include <string>

/// Something the simulated server shows: a log line, a message to a player or the console, a form.
struct HostEvent {
    enum class Kind {
        Log,
        Message,
        FormOpened,
        FormClosed,
        Command,
    };
    Kind kind;
    /// The logger's name, the recipient or the sender.
    std::string subject;
    std::string text;
    /// An error message, a warning or worse log line, or a command that failed.
    bool error = false;
};

using EventSink = std::function<void(const HostEvent &)>;
