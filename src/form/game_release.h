#pragma once

#include "versions/game_release.h"

/// The first release whose game has no "locatorbar" rule: "gamerule playerwaypoints everyone|off" sets it instead.
inline constexpr versions::GameRelease kPlayerWaypointsRelease{26, 30};
