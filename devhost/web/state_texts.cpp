#include "web/state_texts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "session/versioned_mutex.h"
#include "text/visible_text.h"
#include "web/web_state.h"

namespace devhost {

namespace {

/// The whole state and what was added since a version or two: as many kinds as the pages of one session ask for.
constexpr std::size_t kKeptKinds = 4;

StateFeed::WrittenState written(const nlohmann::json &state)
{
    return {state.value("version", std::uint64_t{0}), state.value("events", std::size_t{0}),
            state.value("append", false), state.contains("error"),
            std::make_shared<const std::string>(state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))};
}

}  // namespace

StateFeed::WrittenState StateTexts::text(const HostSession &session, VersionedMutex &hostMutex, const StatePoll &poll)
{
    try {
        std::optional<nlohmann::json> state;
        const auto *found = hostMutex.watch(poll.seen, std::chrono::milliseconds(0), [&](std::uint64_t version) {
            const auto *made = kept(version, poll.eventsSeen);
            if (made == nullptr) {
                state = webState(session, version, poll.eventsSeen);
            }
            return made;
        });
        if (found != nullptr) {
            return *found;
        }
        // Written out after the host's turn, which the console waits for.
        auto made = written(*state);
        keep(poll.eventsSeen, made);
        return made;
    }
    catch (const std::exception &error) {
        return written({{"error", "the dev host could not look at its state: " + visibleText(error.what())}});
    }
}

const StateFeed::WrittenState *StateTexts::kept(std::uint64_t version, std::optional<std::size_t> eventsSeen)
{
    if (version != version_) {
        version_ = version;
        kept_.clear();
    }
    const auto found =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept &kept) { return kept.eventsSeen == eventsSeen; });
    return found == kept_.end() ? nullptr : &found->made;
}

void StateTexts::keep(std::optional<std::size_t> eventsSeen, const StateFeed::WrittenState &made)
{
    if (made.version != version_) {
        return;
    }
    if (kept_.size() == kKeptKinds) {
        kept_.erase(kept_.begin());
    }
    kept_.push_back({eventsSeen, made});
}

}  // namespace devhost
