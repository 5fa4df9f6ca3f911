#include "session/event_listeners.h"

#include <utility>

namespace devhost {

EventListeners::Subscription::Subscription(EventListeners &listeners, std::size_t id) : listeners_(listeners), id_(id)
{
}

EventListeners::Subscription::~Subscription()
{
    listeners_.listeners_.erase(id_);
}

EventListeners::Subscription EventListeners::add(HostOrSessionEventSink listener)
{
    const auto id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return {*this, id};
}

void EventListeners::tell(const HostOrSessionEvent &event) const
{
    for (const auto &[id, listener] : listeners_) {
        listener(event);
    }
}

}  // namespace devhost
