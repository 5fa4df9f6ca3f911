#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace devhost {

/// A mutex with a condition variable and a version count. The dev host is driven from more than one thread, the
/// console's and the web front end's, and each holds the mutex while it acts on the host. Every unlock counts one
/// version on and notifies the condition variable, so that a watcher can wait for a version it has not seen and then
/// look at the host under the mutex, without locking it for a whole action.
class VersionedMutex {
public:
    /// Locks the mutex (Lockable, for std::lock_guard and std::unique_lock).
    void lock();
    /// Locks the mutex if no thread holds it, without waiting; whether it did.
    bool try_lock();
    /// Counts the version on, unlocks the mutex and wakes every watcher.
    void unlock();

    /// Waits on the condition variable until the version is no longer `seen`, for at most `limit` and not at all
    /// once watching has stopped, then calls look(version) with the mutex locked, and returns what it returns.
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

/// The reverse of std::lock_guard: unlocks a mutex its thread holds for as long as it lives and locks it again at
/// the end, e.g. while the console's thread waits for a line. Given nullptr it does nothing.
class UnlockGuard {
public:
    explicit UnlockGuard(VersionedMutex *mutex);
    ~UnlockGuard();
    UnlockGuard(const UnlockGuard &) = delete;
    UnlockGuard &operator=(const UnlockGuard &) = delete;

private:
    VersionedMutex *mutex_;
};

}  // namespace devhost
