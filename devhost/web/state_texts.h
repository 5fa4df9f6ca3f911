#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "web/page_limits.h"
#include "web/page_routes.h"
#include "web/state_feed.h"

namespace devhost {

class HostSession;
class VersionedMutex;

/// The state written out once for each version, however many polls and pages ask for it: every request for the
/// whole state is sent the one text, whatever its parameters, and every request for the lines added since a
/// number of events the one text for that number, never a copy. Only the newest version's are stored: the whole
/// state and a few of the others. On the thread that works on the host.
class StateTexts {
public:
    /// The state `poll` asks for at the host's version now, or the error that kept it from being made.
    StateFeed::WrittenState text(const HostSession &session, VersionedMutex &hostMutex, const StatePoll &poll,
                                 const PageLimits &limits);

private:
    /// A state that adds to the events a page had seen.
    struct Appended {
        std::size_t eventsSeen;
        StateFeed::WrittenState state;
    };

    /// The state stored for `version`, whole or added to `appendedTo`, if there is one.
    [[nodiscard]] const StateFeed::WrittenState *find(std::uint64_t version, std::optional<std::size_t> appendedTo);
    void store(std::optional<std::size_t> appendedTo, const StateFeed::WrittenState &state);

    std::uint64_t version_ = 0;
    std::optional<StateFeed::WrittenState> whole_;
    /// Oldest first.
    std::vector<Appended> appended_;
};

}  // namespace devhost
