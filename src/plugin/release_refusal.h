#pragma once

#include <endstone/server.h>

#include <optional>
#include <string>

#include "versions/framework_release.h"

/// The framework releases this file is for: from the oldest of its line whose headers give the plugin's calls the
/// slots they have in the release it was built against, to that release, the newest tested.
struct ReleaseRange {
    versions::FrameworkRelease oldest;
    std::string newest;
};

/// This file's releases, or nothing where its line has no oldest release to hold a server to: the next API, which
/// has no release yet.
std::optional<ReleaseRange> releasesOfThisFile();

/// Why the plugin does nothing on this server: one line for its operator, one message for whoever runs the command.
struct Refusal {
    std::string logLine;
    std::string senderText;
};

/// A refusal when the server's release (Server::getVersion()) is older than the oldest of `releases`, or cannot be
/// read; nothing on every other release, and nothing without releases. It asks the server nothing else, and lets
/// no exception out: on such a server every other call may land on another function.
std::optional<Refusal> refusalOn(const endstone::Server &server, const std::optional<ReleaseRange> &releases);
