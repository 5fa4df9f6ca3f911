#pragma once

#include <compare>
#include <optional>
#include <string_view>

namespace versions {

/// A game release by the two numbers that tell releases apart: 1.26.30, which the game now names 26.30, is
/// {26, 30}.
struct GameRelease {
    int minor = 0;
    int patch = 0;

    auto operator<=>(const GameRelease &) const = default;
};

/// Reads the release as Server::getMinecraftVersion spells it: "1.MINOR.PATCH" on 0.10 servers ("1.21.124") or
/// "MINOR.PATCH" from 0.11 on ("26.33"), numbers as numbers ("26.033" is 26.33). Nothing for any other text.
std::optional<GameRelease> readGameRelease(std::string_view version);

}  // namespace versions
