#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "versions/release_numbers.h"

namespace versions {

/// A release of the framework as Server::getVersion() spells it: the version of its Python package, in PEP 440's
/// normal form ("0.10.18", "0.11.0rc1", "0.10.19.dev3+g1a2b3c4" for a build between two releases). Read as PEP 440
/// reads versions, numbers as numbers ("00.10.02" is "0.10.2"), and ordered as PEP 440 orders them: a development
/// build before the release it leads to, a pre-release before its release, a post-release after it; missing
/// numbers are zeros ("0.10" is "0.10.0"), and the local part ("+g1a2b3c4") does not count.
class FrameworkRelease {
public:
    /// Nothing for a text that is no such version. A constant expression, so that a build can refuse a release it
    /// is given that does not read.
    static constexpr std::optional<FrameworkRelease> parse(std::string_view text);

    /// The release numbers as they were given, trailing zeros too: "0.10.2" is {0, 10, 2}, "0.10" is {0, 10}.
    [[nodiscard]] constexpr const std::vector<long> &numbers() const
    {
        return numbers_;
    }
    /// The version in PEP 440's normal form, as the framework's package names it: "00.10.02rc01" is "0.10.2rc1".
    [[nodiscard]] std::string normalForm() const;

    constexpr std::strong_ordering operator<=>(const FrameworkRelease &other) const;
    constexpr bool operator==(const FrameworkRelease &other) const
    {
        return (*this <=> other) == std::strong_ordering::equal;
    }

private:
    static constexpr long kNoDevelopment = std::numeric_limits<long>::max();
    /// A development build of a final release, and a final release, around the pre-release phases.
    static constexpr int kDevelopmentOfFinal = 0;
    static constexpr int kFinal = 4;
    static constexpr std::array<std::pair<std::string_view, int>, 3> kPrePhases{{{"a", 1}, {"b", 2}, {"rc", 3}}};

    /// A local part: letters and digits, in pieces joined by ".".
    static constexpr bool isLocalPart(std::string_view local);

    std::vector<long> numbers_;
    /// One key for each part after the numbers, so that comparing them in order after the numbers is PEP 440's
    /// order. The pre-release's phase and number: a development build of a final release sorts before every
    /// pre-release, a final release after them.
    int prePhase_ = kFinal;
    long preNumber_ = 0;
    /// -1 when there is no post-release.
    long post_ = -1;
    /// The largest long when it is no development build.
    long development_ = kNoDevelopment;
    /// After the "+", empty when there is none. Characters, not a string: Clang cannot make libstdc++'s string in a
    /// constant expression.
    std::vector<char> local_;
};

constexpr bool FrameworkRelease::isLocalPart(std::string_view local)
{
    const auto alphanumeric = [](char c) { return isDigit(c) || (c >= 'a' && c <= 'z'); };
    return !local.empty() && local.front() != '.' && local.back() != '.' &&
           local.find("..") == std::string_view::npos &&
           std::all_of(local.begin(), local.end(), [&](char c) { return c == '.' || alphanumeric(c); });
}

constexpr std::optional<FrameworkRelease> FrameworkRelease::parse(std::string_view text)
{
    FrameworkRelease release;
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        if (!isLocalPart(text.substr(plus + 1))) {
            return std::nullopt;
        }
        const auto local = text.substr(plus + 1);
        release.local_.assign(local.begin(), local.end());
        text = text.substr(0, plus);
    }
    Reader reader(text);
    do {
        const auto number = reader.number();
        if (!number) {
            return std::nullopt;
        }
        release.numbers_.push_back(*number);
    } while (reader.takeNumberDot());
    for (const auto &[word, phase] : kPrePhases) {
        if (reader.take(word)) {
            const auto number = reader.number();
            if (!number) {
                return std::nullopt;
            }
            release.prePhase_ = phase;
            release.preNumber_ = *number;
            break;
        }
    }
    std::optional<long> post;
    if (reader.take(".post") && !(post = reader.number())) {
        return std::nullopt;
    }
    std::optional<long> development;
    if (reader.take(".dev") && !(development = reader.number())) {
        return std::nullopt;
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    release.post_ = post.value_or(-1);
    release.development_ = development.value_or(kNoDevelopment);
    if (release.prePhase_ == kFinal && !post && development) {
        release.prePhase_ = kDevelopmentOfFinal;
    }
    return release;
}

constexpr std::strong_ordering FrameworkRelease::operator<=>(const FrameworkRelease &other) const
{
    // Missing numbers are zeros.
    for (std::size_t at = 0; at < std::max(numbers_.size(), other.numbers_.size()); ++at) {
        const long mine = at < numbers_.size() ? numbers_[at] : 0;
        const long theirs = at < other.numbers_.size() ? other.numbers_[at] : 0;
        if (mine != theirs) {
            return mine <=> theirs;
        }
    }
    return std::tie(prePhase_, preNumber_, post_, development_) <=>
           std::tie(other.prePhase_, other.preNumber_, other.post_, other.development_);
}

}  // namespace versions
