#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <thread>

#include "session/versioned_mutex.h"

namespace devhost {

namespace {

using namespace std::chrono_literals;

// A watcher that is never woken waits this long, so the test's time-out reports it.
constexpr auto generously = 1h;

/// Whether another thread can lock the mutex now; its attempt returns either way, so the answer waits on no clock.
bool anotherThreadCanLock(VersionedMutex &mutex)
{
    return std::async(std::launch::async,
                      [&] {
                          if (!mutex.try_lock()) {
                              return false;
                          }
                          mutex.unlock();
                          return true;
                      })
        .get();
}

TEST(VersionedMutex, AWatcherWakesWhenTheMutexIsUnlockedAndSeesTheNewVersion)
{
    VersionedMutex mutex;
    const auto first = mutex.watch(0, 0ms, [](std::uint64_t version) { return version; });
    std::uint64_t seen = 0;
    std::thread watcher([&] { seen = mutex.watch(first, generously, [](std::uint64_t version) { return version; }); });
    {
        const std::lock_guard<VersionedMutex> held(mutex);
    }
    watcher.join();
    EXPECT_EQ(seen, first + 1);
}

TEST(VersionedMutex, AWatchWithNothingChangedEndsAtItsLimitOnTheSameVersion)
{
    VersionedMutex mutex;
    const auto version = mutex.watch(0, 0ms, [](std::uint64_t current) { return current; });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(mutex.watch(version, 20ms, [](std::uint64_t current) { return current; }), version);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 20ms);
}

TEST(VersionedMutex, StoppingWakesEveryWatcherAndLaterWatchesReturnAtOnce)
{
    VersionedMutex mutex;
    const auto version = mutex.watch(0, 0ms, [](std::uint64_t current) { return current; });
    std::atomic<int> woken = 0;
    std::thread first([&] { mutex.watch(version, generously, [&](std::uint64_t) { return ++woken; }); });
    std::thread second([&] { mutex.watch(version, generously, [&](std::uint64_t) { return ++woken; }); });
    mutex.stopWatching();
    first.join();
    second.join();
    EXPECT_EQ(woken, 2);
    EXPECT_EQ(mutex.watch(version, generously, [](std::uint64_t current) { return current; }), version);
}

TEST(VersionedMutex, NoOtherThreadCanLockItWhileAWatcherLooks)
{
    VersionedMutex mutex;
    EXPECT_FALSE(mutex.watch(0, 0ms, [&](std::uint64_t) { return anotherThreadCanLock(mutex); }));
    EXPECT_TRUE(anotherThreadCanLock(mutex));
}

TEST(UnlockGuard, UnlocksTheMutexWhileItLivesAndLocksItAgain)
{
    VersionedMutex mutex;
    std::unique_lock<VersionedMutex> held(mutex);
    EXPECT_FALSE(anotherThreadCanLock(mutex));
    {
        const UnlockGuard waiting(&mutex);
        EXPECT_TRUE(anotherThreadCanLock(mutex));
    }
    EXPECT_FALSE(anotherThreadCanLock(mutex));
    held.unlock();
    EXPECT_TRUE(anotherThreadCanLock(mutex));
}

}  // namespace

}  // namespace devhost
