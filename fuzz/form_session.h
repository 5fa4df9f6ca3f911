#pragma once

#include <endstone/plugin/plugin.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host_doubles.h"

/// A game release a server reports, and whether its game sets the locator bar by player waypoints.
struct ServedRelease {
    const char *minecraftVersion;
    bool playerWaypoints;
};

/// The releases the answers are tried at, spelt as 0.10 servers and later ones spell them: one before the locator
/// bar moved to player waypoints, one after.
inline constexpr ServedRelease kServedReleases[] = {{"1.21.124", false}, {"26.33", true}};

/// Everything a player and the server saw while one settings form was opened and answered.
struct FormSession {
    std::vector<RecordedCommand> commands;
    std::vector<std::string> messages;
    std::vector<std::string> errorMessages;
    std::size_t settingsForms = 0;
    std::size_t otherForms = 0;
};

/// Wires the plugin to a recording server of the release and an operator, enables it, runs "/tavrin" as that
/// operator and submits the form it sends with the answer text, then disables it. The server refuses the k-th
/// command when bit k % 8 of refusalMask is set.
FormSession answerSettingsForm(endstone::Plugin &plugin, const std::string &answer, std::uint8_t refusalMask,
                               const ServedRelease &release);
