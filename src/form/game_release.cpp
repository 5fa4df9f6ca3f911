#include "form/game_release.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace {

/// The dot-separated plain decimal numbers of the text, when it holds two or three of them.
struct DottedNumbers {
    std::array<int, 3> numbers{};
    std::size_t count = 0;
};

std::optional<DottedNumbers> readDottedNumbers(std::string_view text)
{
    DottedNumbers read;
    const char *at = text.data();
    const char *const end = text.data() + text.size();
    while (read.count < read.numbers.size()) {
        auto &number = read.numbers[read.count++];
        const auto [next, error] = std::from_chars(at, end, number);
        // from_chars takes a minus sign, which no release has.
        if (error != std::errc{} || *at == '-') {
            return std::nullopt;
        }
        if (next == end) {
            return read.count >= 2 ? std::optional(read) : std::nullopt;
        }
        if (*next != '.') {
            return std::nullopt;
        }
        at = next + 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<GameRelease> readGameRelease(std::string_view version)
{
    const auto read = readDottedNumbers(version);
    if (!read) {
        return std::nullopt;
    }
    const auto &[first, second, third] = read->numbers;
    if (read->count == 2) {
        return GameRelease{first, second};
    }
    if (first == 1) {
        return GameRelease{second, third};
    }
    return std::nullopt;
}
