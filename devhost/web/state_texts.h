#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "web/page_routes.h"
#include "web/state_feed.h"

namespace devhost {

class HostSession;
class VersionedMutex;

/// The state written out once for each version and each number of events a page says it has seen, however many
/// polls and pages ask for it: each is sent the one text, never a copy. Only the newest version's are kept, a few
/// of them. On the thread that takes the host's turns.
class StateTexts {
public:
    /// The state `poll` asks for at the host's version now, or the error that kept it from being made.
    StateFeed::WrittenState text(const HostSession &session, VersionedMutex &hostMutex, const StatePoll &poll);

private:
    struct Kept {
        std::optional<std::size_t> eventsSeen;
        StateFeed::WrittenState made;
    };

    [[nodiscard]] const StateFeed::WrittenState *kept(std::uint64_t version, std::optional<std::size_t> eventsSeen);
    void keep(std::optional<std::size_t> eventsSeen, const StateFeed::WrittenState &made);

    std::uint64_t version_ = 0;
    std::vector<Kept> kept_;
};

}  // namespace devhost
