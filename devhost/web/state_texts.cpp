#include "web/state_texts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "session/host_session.h"
#include "session/versioned_mutex.h"
#include "text/visible_text.h"
#include "web/web_state.h"

namespace devhost {

namespace {

/// What was added since a version or two: as many as the pages of one session ask for beside the whole state.
constexpr std::size_t kAppendedStored = 3;

StateFeed::WrittenState written(const nlohmann::json &state)
{
    return {state.value("version", std::uint64_t{0}), state.value("events", std::size_t{0}),
            state.value("append", false), state.contains("error"),
            std::make_shared<const std::string>(state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))};
}

}  // namespace

StateFeed::WrittenState StateTexts::text(const HostSession &session, VersionedMutex &hostMutex, const StatePoll &poll,
                                         const PageLimits &limits)
{
    try {
        std::optional<nlohmann::json> state;
        std::optional<std::size_t> adds;
        const auto *found = hostMutex.watch(poll.seen, std::chrono::milliseconds(0), [&](std::uint64_t version) {
            adds = appendedTo(session, poll.eventsSeen);
            const auto *stored = find(version, adds);
            if (stored == nullptr) {
                state = webState(session, version, adds, limits);
            }
            return stored;
        });
        if (found != nullptr) {
            return *found;
        }
        // Written out after the host's lock is let go of, which the console waits for.
        auto made = written(*state);
        store(adds, made);
        return made;
    }
    catch (const std::exception &error) {
        return written({{"error", "the dev host could not look at its state: " + visibleText(error.what())}});
    }
}

const StateFeed::WrittenState *StateTexts::find(std::uint64_t version, std::optional<std::size_t> appendedTo)
{
    if (version != version_) {
        version_ = version;
        whole_.reset();
        appended_.clear();
    }
    if (!appendedTo) {
        return whole_ ? &*whole_ : nullptr;
    }
    const auto found = std::find_if(appended_.begin(), appended_.end(),
                                    [&](const Appended &stored) { return stored.eventsSeen == *appendedTo; });
    return found == appended_.end() ? nullptr : &found->state;
}

void StateTexts::store(std::optional<std::size_t> appendedTo, const StateFeed::WrittenState &state)
{
    if (state.version != version_) {
        return;
    }
    if (!appendedTo) {
        whole_ = state;
        return;
    }
    if (appended_.size() == kAppendedStored) {
        appended_.erase(appended_.begin());
    }
    appended_.push_back({*appendedTo, state});
}

}  // namespace devhost
