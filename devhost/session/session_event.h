#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>

#include "server/host_event.h"

namespace devhost {

/// Something a person did from one of the dev host's front ends, which every front end shows.
struct SessionEvent {
    enum class Kind {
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
    /// The player; nobody for a reload.
    std::string subject;
    std::string text;
    bool error = false;
};

/// What the session tells its listeners: what happened on the server, or what a person did.
using HostOrSessionEvent = std::variant<HostEvent, SessionEvent>;
using HostOrSessionEventSink = std::function<void(const HostOrSessionEvent &)>;

inline std::size_t keptBytes(const HostOrSessionEvent &event)
{
    return std::visit([](const auto &told) { return told.subject.size() + told.text.size(); }, event);
}

/// Whether the event is an error: an error message, a warning or worse log line, a failed command or reload.
inline bool isError(const HostOrSessionEvent &event)
{
    return std::visit([](const auto &told) { return told.error; }, event);
}

}  // namespace devhost
