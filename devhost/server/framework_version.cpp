#include "server/framework_version.h"

// Every SDK's description header brings in the framework's version, ENDSTONE_VERSION, and its API version.
#include <endstone/plugin/plugin_description.h>

#include <regex>
#include <stdexcept>

namespace devhost {

namespace {

constexpr std::string_view kApiVersion = ENDSTONE_API_VERSION;

/// Three release numbers, then as PEP 440 writes them: "rc1" (or "a1", "b1"), ".post1", ".dev1", "+local.parts".
const std::regex kSpelling(R"(^([0-9]{1,6}\.[0-9]{1,6})\.[0-9]{1,6})"
                           R"((?:(?:a|b|rc)[0-9]{1,9})?(?:\.post[0-9]{1,9})?(?:\.dev[0-9]{1,9})?)"
                           R"((?:\+[a-z0-9]+(?:\.[a-z0-9]+)*)?$)");

}  // namespace

FrameworkVersion FrameworkVersion::parse(std::string_view text)
{
    const std::string spelt(text);
    std::smatch parts;
    if (!std::regex_match(spelt, parts, kSpelling)) {
        throw std::invalid_argument("a framework version is MAJOR.MINOR.PATCH, with a pre-release, post-release, "
                                    "development or local part as Python's packages write them (0.10.18, 0.10.2rc1, "
                                    "0.10.19.dev3+g1a2b3c4), not '" +
                                    spelt + "'");
    }
    if (parts[1].str() != kApiVersion) {
        throw std::invalid_argument("this dev host is built on the SDK of API " + std::string(kApiVersion) +
                                    ", so its framework releases are " + std::string(kApiVersion) + ".x, not " + spelt);
    }
    return {spelt};
}

FrameworkVersion FrameworkVersion::pinned()
{
    return {ENDSTONE_VERSION};
}

}  // namespace devhost
