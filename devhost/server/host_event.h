#pragma once

#include <functional>
#include <string>

/// Something the simulated server shows: a log line, a message to a player or the console, a form; or a change
/// that a person made from one of the dev host's front ends, which every front end shows.
struct HostEvent {
    enum class Kind {
        Log,
        Message,
        FormOpened,
        FormClosed,
        Command,
        /// A player joined or left, or their operator status or a permission changed; the text says which,
        /// worded to follow the player's name ("joined as an operator").
        PlayerChanged,
        /// A player's client sent an answer to a form; the text is the answer.
        AnswerSent,
        /// The plugin was reloaded; the text says what that did.
        Reloaded,
        /// The plugin could not be loaded again, so none is loaded; the text says why.
        ReloadFailed,
    };
    Kind kind;
    /// The logger's name, the recipient, the sender or the player.
    std::string subject;
    std::string text;
    /// An error message, a warning or worse log line, or a command that failed.
    bool error = false;
};

using EventSink = std::function<void(const HostEvent &)>;
