#include "session/host_turns.h"

namespace devhost {

void HostTurns::lock()
{
    mutex_.lock();
}

void HostTurns::unlock()
{
    ++version_;
    mutex_.unlock();
    changed_.notify_all();
}

void HostTurns::stopWatching()
{
    {
        const std::lock_guard<std::mutex> held(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

TurnPause::TurnPause(HostTurns *turns) : turns_(turns)
{
    if (turns_ != nullptr) {
        turns_->unlock();
    }
}

TurnPause::~TurnPause()
{
    if (turns_ != nullptr) {
        turns_->lock();
    }
}

}  // namespace devhost
