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
    /// Python's packages spell (PEP 440's normal form). Throws std::invalid_argument, saying what it takes, for any
    /// other text.
    static FrameworkVersion parse(std::string_view text);
    /// The release the SDK names itself: 0.10.18 and 0.11.6 for those tags, 0.12.0 for the next API's development
    /// branch, 0.10.18 for our stand-in, whose headers are that release's.
    static FrameworkVersion pinned();
};

}  // namespace devhost
