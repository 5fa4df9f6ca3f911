#include "web/state_feed.h"

#include <algorithm>
#include <utility>

namespace devhost {

StateFeed::StateFeed(Make make) : make_(std::move(make)) {}

void StateFeed::versionMoved(std::uint64_t version)
{
    hostVersion_ = std::max(hostVersion_, version);
}

bool StateFeed::next(std::uint64_t seen, Ready ready)
{
    if (auto update = madeFor(seen)) {
        ready(std::move(*update));
        return true;
    }
    if (hostVersion_ <= seen) {
        return false;
    }
    waiting_.push_back({seen, std::move(ready)});
    make();
    return true;
}

std::optional<StateUpdate> StateFeed::madeFor(std::uint64_t seen) const
{
    if (failure_) {
        return seen < failure_->version ? failure_ : std::nullopt;
    }
    if (version_ <= seen) {
        return std::nullopt;
    }
    if (added_ && seen == appendsTo_) {
        return StateUpdate{version_, added_};
    }
    if (whole_) {
        return StateUpdate{version_, whole_};
    }
    return std::nullopt;
}

void StateFeed::make()
{
    if (making_ || waiting_.empty()) {
        return;
    }
    making_ = true;
    // What is added since the newest state made serves only the pages sent that one; any other needs it whole.
    const bool whole = version_ == 0 || std::any_of(waiting_.begin(), waiting_.end(),
                                                    [this](const Waiting &page) { return page.seen != version_; });
    const auto asked = hostVersion_;
    make_(whole ? StatePoll{} : StatePoll{version_, events_},
          [this, asked](WrittenState state) { made(std::move(state), asked); });
}

void StateFeed::made(WrittenState state, std::uint64_t asked)
{
    making_ = false;
    if (state.failed) {
        // The pages are told of it at the version that failed; what follows is made whole again.
        failure_ = StateUpdate{asked, std::move(state.text)};
        version_ = 0;
        whole_.reset();
        added_.reset();
    }
    else {
        failure_.reset();
        if (state.version > version_) {
            appendsTo_ = state.append ? version_ : 0;
            added_ = state.append ? state.text : nullptr;
            whole_ = state.append ? nullptr : std::move(state.text);
            version_ = state.version;
            events_ = state.events;
        }
        else if (!state.append) {
            whole_ = std::move(state.text);
        }
    }
    auto waiting = std::exchange(waiting_, {});
    for (auto &page : waiting) {
        if (auto update = madeFor(page.seen)) {
            page.ready(std::move(*update));
        }
        else {
            waiting_.push_back(std::move(page));
        }
    }
    make();
}

}  // namespace devhost
