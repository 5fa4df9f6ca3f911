#include "server/game_version.h"

#include <endstone/plugin/plugin_description.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "pinned_game_releases.h"
#include "server/quoted_value.h"

namespace devhost {

namespace {

constexpr std::string_view kApiVersion = ENDSTONE_API_VERSION;
constexpr auto kPinned = std::find_if(std::begin(kPinnedGameReleases), std::end(kPinnedGameReleases),
                                      [](const auto &pinned) { return pinned.first == kApiVersion; });
static_assert(kPinned != std::end(kPinnedGameReleases),
              "cmake/versions.cmake gives no game release for the API of the SDK the dev host is built against");

/// The oldest release whose rule set the world knows.
constexpr GameRelease kOldestKnown{21, 80};
/// From this release on the game names releases by their minor and patch numbers alone.
constexpr int kFirstYearNamed = 26;

}  // namespace

GameRelease parseGameRelease(std::string_view text)
{
    const auto release = versions::readGameRelease(text);
    if (!release) {
        throw std::invalid_argument("a game version is MINOR.PATCH (26.33) or 1.MINOR.PATCH (1.21.124), not " +
                                    quotedValue(text));
    }
    if (*release < kOldestKnown) {
        throw std::invalid_argument("the dev host knows the game's rules from release " + releaseName(kOldestKnown) +
                                    " on, not those of " + releaseName(*release));
    }
    return *release;
}

GameRelease pinnedGameRelease()
{
    return parseGameRelease(kPinned->second);
}

std::string releaseName(const GameRelease &release)
{
    const auto numbers = std::to_string(release.minor) + "." + std::to_string(release.patch);
    return release.minor >= kFirstYearNamed ? numbers : "1." + numbers;
}

std::string minecraftVersion(const GameRelease &release)
{
    const auto numbers = std::to_string(release.minor) + "." + std::to_string(release.patch);
    return kApiVersion == "0.10" ? "1." + numbers : numbers;
}

}  // namespace devhost
