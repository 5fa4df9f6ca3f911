#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "session/host_turns.h"

namespace devhost {

namespace {

using namespace std::chrono_literals;

// A watcher that is never woken waits this long, so the test's time-out reports it.
constexpr auto generously = 1h;

TEST(HostTurns, AWatcherWakesWhenATurnEndsAndSeesTheNewVersion)
{
    HostTurns turns;
    const auto first = turns.watch(0, 0ms, [](std::uint64_t version) { return version; });
    std::uint64_t seen = 0;
    std::thread watcher([&] { seen = turns.watch(first, generously, [](std::uint64_t version) { return version; }); });
    {
        const std::lock_guard<HostTurns> turn(turns);
    }
    watcher.join();
    EXPECT_EQ(seen, first + 1);
}

TEST(HostTurns, AWatchWithNothingChangedEndsAtItsLimitOnTheSameVersion)
{
    HostTurns turns;
    const auto version = turns.watch(0, 0ms, [](std::uint64_t current) { return current; });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(turns.watch(version, 20ms, [](std::uint64_t current) { return current; }), version);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 20ms);
}

TEST(HostTurns, StoppingWakesEveryWatcherAndLaterWatchesReturnAtOnce)
{
    HostTurns turns;
    const auto version = turns.watch(0, 0ms, [](std::uint64_t current) { return current; });
    std::atomic<int> woken = 0;
    std::thread first([&] { turns.watch(version, generously, [&](std::uint64_t) { return ++woken; }); });
    std::thread second([&] { turns.watch(version, generously, [&](std::uint64_t) { return ++woken; }); });
    turns.stopWatching();
    first.join();
    second.join();
    EXPECT_EQ(woken, 2);
    EXPECT_EQ(turns.watch(version, generously, [](std::uint64_t current) { return current; }), version);
}

TEST(HostTurns, NoTurnCanBeTakenWhileAWatcherLooks)
{
    HostTurns turns;
    std::atomic<bool> looking = false;
    std::atomic<bool> turnTaken = false;
    std::atomic<bool> turnTakenWhileLooking = true;
    std::thread watcher([&] {
        turns.watch(0, 0ms, [&](std::uint64_t) {
            looking = true;
            std::this_thread::sleep_for(50ms);
            turnTakenWhileLooking = turnTaken.load();
            return 0;
        });
    });
    while (!looking) {
        std::this_thread::yield();
    }
    {
        const std::lock_guard<HostTurns> turn(turns);
        turnTaken = true;
    }
    watcher.join();
    EXPECT_FALSE(turnTakenWhileLooking);
}

TEST(TurnPause, GivesTheTurnUpWhileItLivesAndTakesItBack)
{
    HostTurns turns;
    std::unique_lock<HostTurns> held(turns);
    std::atomic<bool> otherHadATurn = false;
    std::thread other;
    {
        const TurnPause pause(&turns);
        other = std::thread([&] {
            const std::lock_guard<HostTurns> turn(turns);
            otherHadATurn = true;
        });
        other.join();
    }
    EXPECT_TRUE(otherHadATurn);
    // The turn is held again: another thread cannot take it until it is given up.
    std::atomic<bool> tookIt = false;
    std::thread late([&] {
        const std::lock_guard<HostTurns> turn(turns);
        tookIt = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(tookIt);
    held.unlock();
    late.join();
    EXPECT_TRUE(tookIt);
}

TEST(TurnPause, WithoutTurnsDoesNothing)
{
    const TurnPause pause(nullptr);
}

}  // namespace

}  // namespace devhost
