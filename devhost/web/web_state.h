#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "web/page_limits.h"

namespace devhost {

class HostSession;

/// Everything the page shows, at one version of the host: the players (operator or not, their chat, the form in
/// front of them), the console's latest lines, the world's difficulty and rules with what the last answer changed,
/// how many events the session has told ("events") and how many lines of a chat and of the console's it keeps,
/// and how many bytes of text in each ("kept"). A page that says how many events it has seen
/// (eventsSeen, the "events" of its last state) gets only the chat and console lines added since, marked
/// "append"; otherwise, or when some of those are no longer kept, it gets all that is kept. With them what the
/// server allows its clients ("limits").
nlohmann::json webState(const HostSession &session, std::uint64_t version, std::optional<std::size_t> eventsSeen,
                        const PageLimits &limits);
/// The events seen that the state for `eventsSeen` adds to, or nothing when it is the whole state: states asked
/// for alike are one text.
std::optional<std::size_t> appendedTo(const HostSession &session, std::optional<std::size_t> eventsSeen);

}  // namespace devhost
