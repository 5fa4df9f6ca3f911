#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

namespace versions {

/// The most digits a number of a release may have, leading zeros aside: larger numbers are no release's, and
/// would not fit an int.
inline constexpr std::size_t kMostDigits = 9;

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The text of a version, read from the front.
class Reader {
public:
    constexpr explicit Reader(std::string_view text) : rest_(text) {}

    /// Whether WORD comes next, taken when it does.
    constexpr bool take(std::string_view word)
    {
        if (!rest_.starts_with(word)) {
            return false;
        }
        rest_.remove_prefix(word.size());
        return true;
    }
    /// Whether a "." comes next that another number follows, not one that starts ".post" or ".dev"; taken when it
    /// does.
    constexpr bool takeNumberDot()
    {
        return rest_.size() >= 2 && rest_[0] == '.' && isDigit(rest_[1]) && take(".");
    }
    /// The decimal number in front, as a number: leading zeros do not count ("02" is 2). Nothing when no digit
    /// comes next or the number has more than kMostDigits digits.
    constexpr std::optional<long> number()
    {
        const auto digits =
            static_cast<std::size_t>(std::find_if_not(rest_.begin(), rest_.end(), isDigit) - rest_.begin());
        const auto zeros = std::min(rest_.find_first_not_of('0'), digits);
        if (digits == 0 || digits - zeros > kMostDigits) {
            return std::nullopt;
        }
        long value = 0;
        for (const char digit : rest_.substr(zeros, digits - zeros)) {
            value = value * 10 + (digit - '0');
        }
        rest_.remove_prefix(digits);
        return value;
    }
    [[nodiscard]] constexpr bool atEnd() const
    {
        return rest_.empty();
    }

private:
    std::string_view rest_;
};

}  // namespace versions
