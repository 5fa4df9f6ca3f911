#pragma once

#include <string>

namespace devhost {

/// Whether a release carries a dev host of framework API `api`: one is released for each API pinned at a
/// framework release.
[[nodiscard]] bool hasReleasedHost(const std::string &api);

/// The name a release publishes the dev host of framework API `api` under for `system` ("linux" or "windows"),
/// as a plugin author downloads it.
[[nodiscard]] std::string releasedHostName(const std::string &api, const std::string &system);

}  // namespace devhost
