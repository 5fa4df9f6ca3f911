#pragma once

#include <string>
#include <string_view>

namespace devhost {

/// The framework release the simulated server is, as Server::getVersion() answers it: the version of the
/// framework's Python package, of the SDK's API line ("0.10.18" on a 0.10 SDK, "0.10.19.dev3+g1a2b3c4" for a build
/// between releases).
struct FrameworkVersion {
    std::string name;

    /// Reads MAJOR.MINOR.PATCH of the SDK's API, with the pre-release, post-release, development and local parts
    /// Python's packages spell (PEP 440's normal form), numbers as numbers: the name is the normal form, "0.10.2"
    /// for "00.10.02". Throws std::invalid_argument, saying what it takes, for any other text.
    static FrameworkVersion parse(std::string_view text);
    /// The release the SDK names itself (ENDSTONE_VERSION): its tag's, for an SDK at a release; the next release's
    /// first, for an SDK on a development branch.
    static FrameworkVersion pinned();
};

}  // namespace devhost
