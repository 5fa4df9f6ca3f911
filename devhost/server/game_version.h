#pragma once

#include <string>
#include <string_view>

#include "versions/game_release.h"

namespace devhost {

using versions::GameRelease;

/// Reads the release the simulated server is to run: "MINOR.PATCH" ("26.33") or "1.MINOR.PATCH" ("1.21.124"), read
/// as the plugin reads Server::getMinecraftVersion. Throws std::invalid_argument, saying what it takes, for any other
/// text and for a release older than those whose rules the dev host knows.
GameRelease parseGameRelease(std::string_view text);
/// The release the framework that the SDK is pinned at runs (cmake/versions.cmake).
GameRelease pinnedGameRelease();

/// As the game names the release: "1.21.124", "26.33".
std::string releaseName(const GameRelease &release);
/// As Server::getMinecraftVersion spells it on this SDK: three numbers on 0.10 ("1.26.33"), two from 0.11.
std::string minecraftVersion(const GameRelease &release);

}  // namespace devhost
