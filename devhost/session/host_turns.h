#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace devhost {

/// The dev host is driven from more than one thread, the console's and the web front end's, and acts for one at a
/// time. Whoever may change something takes a turn; each turn that ends moves the version on, so that a watcher
/// can wait for the next version and then look at the host without taking a turn of its own.
class HostTurns {
public:
    /// Takes a turn (BasicLockable, for std::lock_guard and std::unique_lock).
    void lock();
    /// Ends the turn: the version moves on and watchers wake.
    void unlock();

    /// Waits until the version is no longer `seen`, for at most `limit` and not at all once watching has stopped,
    /// then calls look(version) while no turn can be taken, and returns what it returns.
    template <class Look> auto watch(std::uint64_t seen, std::chrono::milliseconds limit, Look look)
    {
        std::unique_lock<std::mutex> held(mutex_);
        changed_.wait_for(held, limit, [&] { return version_ != seen || stopped_; });
        return look(version_);
    }
    /// Wakes every watcher and keeps them from waiting again, so that a server can stop at once.
    void stopWatching();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t version_ = 1;
    bool stopped_ = false;
};

/// Gives up the holder's turn for as long as it lives, e.g. while the console's thread waits for a line. Without
/// turns (nullptr) it does nothing.
class TurnPause {
public:
    explicit TurnPause(HostTurns *turns);
    ~TurnPause();
    TurnPause(const TurnPause &) = delete;
    TurnPause &operator=(const TurnPause &) = delete;

private:
    HostTurns *turns_;
};

}  // namespace devhost
