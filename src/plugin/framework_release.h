#pragma once

#include <compare>
#include <optional>
#include <string_view>
#include <vector>

/// A release of the framework as Server::getVersion() spells it: the version of its Python package, in PEP 440's
/// normal form ("0.10.18", "0.11.0rc1", "0.10.19.dev3+g1a2b3c4" for a build between two releases). Ordered as
/// PEP 440 orders versions: a development build before the release it leads to, a pre-release before its release,
/// a post-release after it; missing numbers are zeros ("0.10" is "0.10.0"), and the local part ("+g1a2b3c4") does
/// not count.
class FrameworkRelease {
public:
    /// Nothing for a text that is no such version.
    static std::optional<FrameworkRelease> parse(std::string_view text);

    std::strong_ordering operator<=>(const FrameworkRelease &other) const = default;
    bool operator==(const FrameworkRelease &other) const = default;

private:
    /// The release numbers, trailing zeros dropped, then one key for each later part, so that comparing the
    /// members in order is PEP 440's order.
    std::vector<long> numbers_;
    /// The pre-release's phase and number; a development build of a final release sorts before every pre-release,
    /// a final release after them.
    int prePhase_ = 0;
    long preNumber_ = 0;
    /// -1 when there is no post-release.
    long post_ = -1;
    /// The largest long when it is no development build.
    long development_ = 0;
};
