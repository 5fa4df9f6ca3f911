#include "server/framework_version.h"

// Every SDK's description header brings in the framework's version, ENDSTONE_VERSION, and its API version.
#include <endstone/plugin/plugin_description.h>

#include <algorithm>
#include <stdexcept>

#include "plugin/framework_release.h"

namespace devhost {

namespace {

constexpr std::string_view kApiVersion = ENDSTONE_API_VERSION;
constexpr std::size_t kMostDigits = 6;

/// Whether the release numbers in front are three, as the framework spells them, each of at most six digits.
bool hasThreeNumbers(std::string_view text)
{
    auto numbers = text.substr(0, text.find_first_not_of("0123456789."));
    // The dot of ".post" or ".dev" is not the numbers'.
    if (numbers.ends_with('.')) {
        numbers.remove_suffix(1);
    }
    std::size_t count = 0;
    for (std::size_t start = 0; start <= numbers.size(); ++count) {
        const auto end = std::min(numbers.find('.', start), numbers.size());
        if (end - start > kMostDigits) {
            return false;
        }
        start = end + 1;
    }
    return count == 3;
}

}  // namespace

FrameworkVersion FrameworkVersion::parse(std::string_view text)
{
    const std::string spelt(text);
    // The version's form is the plugin's own rule (PEP 440's normal form); the dev host adds what the framework
    // spells: three numbers, of the SDK's API.
    if (!FrameworkRelease::parse(text) || !hasThreeNumbers(text)) {
        throw std::invalid_argument("a framework version is MAJOR.MINOR.PATCH, with a pre-release, post-release, "
                                    "development or local part as Python's packages write them (0.10.18, 0.10.2rc1, "
                                    "0.10.19.dev3+g1a2b3c4), not '" +
                                    spelt + "'");
    }
    if (!text.starts_with(std::string(kApiVersion) + ".")) {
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
