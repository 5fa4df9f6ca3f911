#include "server/framework_version.h"

// Every SDK's description header brings in the framework's version, ENDSTONE_VERSION, and its API version.
#include <endstone/plugin/plugin_description.h>

#include <algorithm>
#include <stdexcept>

#include "server/quoted_value.h"
#include "versions/framework_release.h"

namespace devhost {

namespace {

constexpr std::string_view kApiVersion = ENDSTONE_API_VERSION;
/// MAJOR.MINOR.PATCH, as the framework numbers its releases.
constexpr std::size_t kReleaseNumbers = 3;

}  // namespace

FrameworkVersion FrameworkVersion::parse(std::string_view text)
{
    // The version's form is the framework's package's (PEP 440's normal form, read as the plugin reads it); the
    // dev host adds what the framework numbers: three numbers, of the SDK's API.
    const auto release = versions::FrameworkRelease::parse(text);
    if (!release || release->numbers().size() != kReleaseNumbers) {
        throw std::invalid_argument("a framework version is MAJOR.MINOR.PATCH, with a pre-release, post-release, "
                                    "development or local part as Python's packages write them (0.10.18, 0.10.2rc1, "
                                    "0.10.19.dev3+g1a2b3c4), not " +
                                    quotedValue(text));
    }
    static_assert(versions::FrameworkRelease::parse(kApiVersion).has_value(), "the SDK's API version does not read");
    const auto api = versions::FrameworkRelease::parse(kApiVersion);
    if (!std::equal(api->numbers().begin(), api->numbers().end(), release->numbers().begin())) {
        throw std::invalid_argument("this dev host is built on the SDK of API " + std::string(kApiVersion) +
                                    ", so its framework releases are " + std::string(kApiVersion) + ".x, not " +
                                    quotedValue(text));
    }
    // As the framework's package names itself: 00.10.02 is 0.10.2.
    return {release->normalForm()};
}

FrameworkVersion FrameworkVersion::pinned()
{
    return {ENDSTONE_VERSION};
}

}  // namespace devhost
