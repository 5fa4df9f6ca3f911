#pragma once

#include <cstddef>
#include <map>

#include "session/session_event.h"

namespace devhost {

/// Everyone who wants to hear of the session's events, each front end in its own way. Listeners are added and
/// removed while no event can be told, under the host's turn or before the front ends start.
class EventListeners {
public:
    /// Keeps its listener on the list for as long as it lives.
    class Subscription {
    public:
        Subscription(EventListeners &listeners, std::size_t id);
        ~Subscription();
        Subscription(const Subscription &) = delete;
        Subscription &operator=(const Subscription &) = delete;

    private:
        EventListeners &listeners_;
        std::size_t id_;
    };

    [[nodiscard]] Subscription add(HostOrSessionEventSink listener);
    /// Tells every listener, in the order they were added.
    void tell(const HostOrSessionEvent &event) const;

private:
    std::map<std::size_t, HostOrSessionEventSink> listeners_;
    std::size_t nextId_ = 0;
};

}  // namespace devhost
