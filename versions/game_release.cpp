/*
 * Reads two or three dotted numbers and keeps the last two, refusing any other text.
 */
#include "versions/game_release.h"

#include <vector>

#include "versions/release_numbers.h"

namespace versions {

std::optional<GameRelease> readGameRelease(std::string_view version)
{
    Reader reader(version);
    std::vector<int> numbers;
    do {
        const auto number = reader.number();
        if (!number || numbers.size() == 3) {
            return std::nullopt;
        }
        // The cast cannot overflow: number() refuses more than kMostDigits digits.
        numbers.push_back(static_cast<int>(*number));
    } while (reader.take("."));
    // Three numbers need a leading 1: "1.21.124" gives {21, 124}, "2.21.124" nothing.
    if (!reader.atEnd() || numbers.size() < 2 || (numbers.size() == 3 && numbers[0] != 1)) {
        return std::nullopt;
    }
    return GameRelease{numbers[numbers.size() - 2], numbers.back()};
}

}  // namespace versions
