#include "server/game_version.h"

#include <endstone/plugin/plugin_description.h>

#include <regex>
#include <stdexcept>

namespace devhost {

namespace {

constexpr std::string_view kApiVersion = ENDSTONE_API_VERSION;
static_assert(kApiVersion == "0.10" || kApiVersion == "0.11" || kApiVersion == "0.12",
              "the game release of this API's pinned framework release is not known to the dev host");

/// The oldest release whose rule set the world knows.
constexpr GameVersion kOldestKnown{21, 80};
/// From this release on the game names releases by their minor and patch numbers alone.
constexpr int kFirstYearNamed = 26;

/// "MINOR.PATCH" or "1.MINOR.PATCH", each number at most six digits.
const std::regex kSpelling(R"(^(?:1\.)?([0-9]{1,6})\.([0-9]{1,6})$)");

}  // namespace

GameVersion GameVersion::parse(std::string_view text)
{
    const std::string spelt(text);
    std::smatch numbers;
    if (!std::regex_match(spelt, numbers, kSpelling)) {
        throw std::invalid_argument("a game version is MINOR.PATCH (26.33) or 1.MINOR.PATCH (1.21.124), not '" + spelt +
                                    "'");
    }
    const GameVersion version{std::stoi(numbers[1]), std::stoi(numbers[2])};
    if (version < kOldestKnown) {
        throw std::invalid_argument("the dev host knows the game's rules from release " + kOldestKnown.name() +
                                    " on, not those of " + version.name());
    }
    return version;
}

GameVersion GameVersion::pinned()
{
    if (kApiVersion == "0.10") {
        return {21, 130};
    }
    // The development branch the next API is pinned at left 0.11 before its 26.33 support.
    return kApiVersion == "0.11" ? GameVersion{26, 33} : GameVersion{26, 32};
}

std::string GameVersion::name() const
{
    const auto numbers = std::to_string(minor) + "." + std::to_string(patch);
    return minor >= kFirstYearNamed ? numbers : "1." + numbers;
}

std::string GameVersion::minecraftVersion() const
{
    const auto numbers = std::to_string(minor) + "." + std::to_string(patch);
    return kApiVersion == "0.10" ? "1." + numbers : numbers;
}

}  // namespace devhost
