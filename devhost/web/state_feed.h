#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "web/page_routes.h"

namespace devhost {

/// One message for the pages that follow the state: the state at a version written out, shared by every page it
/// is sent to.
struct StateUpdate {
    std::uint64_t version = 0;
    std::shared_ptr<const std::string> text;
};

/// The updates of the pages that follow the state, made once for all of them: the whole state, when a page needs
/// it, and the lines added since the version made before it, for the pages that were sent that one. However many
/// pages follow, the host is looked at and its state written out once a version; a page that falls behind is sent
/// the newest update, never those it missed. All on the page's network thread.
class StateFeed {
public:
    /// A state written out on the host's thread: its version, the events told so far, and whether it holds only
    /// what was added since the version it was made from; or, failed, the error that kept it from being made.
    struct WrittenState {
        std::uint64_t version = 0;
        std::size_t events = 0;
        bool append = false;
        bool failed = false;
        std::shared_ptr<const std::string> text;
    };
    /// Makes the state a poll asks for and calls back with it, on the network thread.
    using Make = std::function<void(StatePoll, std::function<void(WrittenState)>)>;
    using Ready = std::function<void(StateUpdate)>;

    explicit StateFeed(Make make);

    /// The newest version of the host the network thread has heard of.
    void versionMoved(std::uint64_t version);
    /// Calls `ready` once with the newest update for a page last sent version `seen` (0 for none), at once or
    /// when it is made; false, and `ready` is not kept, when there is nothing newer.
    bool next(std::uint64_t seen, Ready ready);

private:
    struct Waiting {
        std::uint64_t seen;
        Ready ready;
    };

    [[nodiscard]] std::optional<StateUpdate> madeFor(std::uint64_t seen) const;
    void make();
    void made(WrittenState state, std::uint64_t asked);

    Make make_;
    /// The newest version of the host this thread has heard of.
    std::uint64_t hostVersion_ = 0;
    /// The newest state made: its version and events, whole or as what it added to `appendsTo_`.
    std::uint64_t version_ = 0;
    std::size_t events_ = 0;
    std::shared_ptr<const std::string> whole_;
    std::uint64_t appendsTo_ = 0;
    std::shared_ptr<const std::string> added_;
    /// The last state could not be made: told once to each page, and not made again before a newer version.
    std::optional<StateUpdate> failure_;
    std::vector<Waiting> waiting_;
    bool making_ = false;
};

}  // namespace devhost
