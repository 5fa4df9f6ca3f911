#include "plugin/framework_release.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>

namespace {

/// Larger numbers are no release's, and would not fit.
constexpr std::size_t kMostDigits = 9;
constexpr long kNoDevelopment = std::numeric_limits<long>::max();
/// A development build of a final release, and a final release, around the pre-release phases.
constexpr int kDevelopmentOfFinal = 0;
constexpr int kFinal = 4;
constexpr std::array<std::pair<std::string_view, int>, 3> kPrePhases{{{"a", 1}, {"b", 2}, {"rc", 3}}};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The text of a version, read from the front.
class Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool take(std::string_view word)
    {
        if (!rest_.starts_with(word)) {
            return false;
        }
        rest_.remove_prefix(word.size());
        return true;
    }
    /// A "." that another release number follows, not one that starts ".post" or ".dev".
    bool takeNumberDot()
    {
        return rest_.size() >= 2 && rest_[0] == '.' && isDigit(rest_[1]) && take(".");
    }
    std::optional<long> number()
    {
        const auto digits = std::find_if_not(rest_.begin(), rest_.end(), isDigit) - rest_.begin();
        if (digits == 0 || static_cast<std::size_t>(digits) > kMostDigits) {
            return std::nullopt;
        }
        long value = 0;
        for (const char digit : rest_.substr(0, digits)) {
            value = value * 10 + (digit - '0');
        }
        rest_.remove_prefix(digits);
        return value;
    }
    /// The number after WORD into FOUND, when WORD comes next; false when WORD comes without a number.
    bool numberAfter(std::string_view word, std::optional<long> &found)
    {
        if (!take(word)) {
            return true;
        }
        found = number();
        return found.has_value();
    }
    [[nodiscard]] bool atEnd() const
    {
        return rest_.empty();
    }

private:
    std::string_view rest_;
};

/// A local part: letters and digits, in pieces joined by ".".
bool isLocalPart(std::string_view local)
{
    const auto alphanumeric = [](char c) { return isDigit(c) || (c >= 'a' && c <= 'z'); };
    return !local.empty() && local.front() != '.' && local.back() != '.' &&
           local.find("..") == std::string_view::npos &&
           std::all_of(local.begin(), local.end(), [&](char c) { return c == '.' || alphanumeric(c); });
}

}  // namespace

std::optional<FrameworkRelease> FrameworkRelease::parse(std::string_view text)
{
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        if (!isLocalPart(text.substr(plus + 1))) {
            return std::nullopt;
        }
        text = text.substr(0, plus);
    }
    Reader reader(text);
    FrameworkRelease release;
    do {
        const auto number = reader.number();
        if (!number) {
            return std::nullopt;
        }
        release.numbers_.push_back(*number);
    } while (reader.takeNumberDot());
    release.prePhase_ = kFinal;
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
    std::optional<long> development;
    if (!reader.numberAfter(".post", post) || !reader.numberAfter(".dev", development) || !reader.atEnd()) {
        return std::nullopt;
    }
    while (release.numbers_.size() > 1 && release.numbers_.back() == 0) {
        release.numbers_.pop_back();
    }
    release.post_ = post.value_or(-1);
    release.development_ = development.value_or(kNoDevelopment);
    if (release.prePhase_ == kFinal && !post && development) {
        release.prePhase_ = kDevelopmentOfFinal;
    }
    return release;
}
