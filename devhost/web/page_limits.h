#pragma once

#include <chrono>
#include <cstddef>

namespace devhost {

/// How long a watching page waits for a change before it asks again.
inline constexpr std::chrono::seconds kWatchLimit{20};
/// Polls that may wait for a change at once; the rest are answered at once.
inline constexpr std::size_t kWaitingPolls = 8;
/// Pages that may follow the state over a WebSocket at once, at most: one for each tab of a few browsers.
inline constexpr std::size_t kFollowingPages = 64;
/// A page that has not said it is in view for this long is out of view, or no page at all.
inline constexpr std::chrono::seconds kUnseenLimit{60};
/// How often a page in view says so: well within kUnseenLimit, however late a busy browser runs its timer.
inline constexpr std::chrono::seconds kShownEvery = kUnseenLimit / 2;

/// What the page's server allows its clients, as the state tells the page and the tests ("limits"), so that
/// neither copies a number of the server's.
struct PageLimits {
    std::size_t waitingPolls = kWaitingPolls;
    /// Fewer than kFollowingPages when the process has few file descriptors.
    std::size_t followingPages = kFollowingPages;
    std::chrono::milliseconds shownEvery = kShownEvery;
};

}  // namespace devhost
