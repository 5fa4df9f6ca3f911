#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace devhost {

/// The game release the simulated server runs, by the two numbers that tell releases apart: 1.26.30, which the
/// game now names 26.30, is {26, 30}.
struct GameVersion {
    int minor = 0;
    int patch = 0;

    /// Reads "MINOR.PATCH" ("26.33") or "1.MINOR.PATCH" ("1.21.124"). Throws std::invalid_argument, saying what it
    /// takes, for any other text and for a release older than those whose rules the dev host knows.
    static GameVersion parse(std::string_view text);
    /// The release the framework that the SDK is pinned at runs: 1.21.130 for 0.10.18 (and our stand-in), 26.33
    /// for 0.11.6, 26.32 for the next API's development branch.
    static GameVersion pinned();

    /// As the game names the release: "1.21.124", "26.33".
    [[nodiscard]] std::string name() const;
    /// As Server::getMinecraftVersion spells it on this SDK: three numbers on 0.10 ("1.26.33"), two from 0.11.
    [[nodiscard]] std::string minecraftVersion() const;

    auto operator<=>(const GameVersion &) const = default;
};

}  // namespace devhost
