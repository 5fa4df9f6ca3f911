#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>

class HostSession;

/// Everything the page shows, at one version of the host: the players (operator or not, their chat, the form in
/// front of them), the console's latest lines, the world's difficulty and rules with what the last answer changed.
nlohmann::json webState(HostSession &session, std::uint64_t version);
