#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace endstone {

/// A 16-byte universally unique identifier, as players are known by.
class UUID {
public:
    [[nodiscard]] static constexpr std::size_t size() noexcept
    {
        return 16;
    }

    std::uint8_t *begin() noexcept
    {
        return data;
    }

    [[nodiscard]] const std::uint8_t *begin() const noexcept
    {
        return data;
    }

    std::uint8_t *end() noexcept
    {
        return data + size();
    }

    [[nodiscard]] const std::uint8_t *end() const noexcept
    {
        return data + size();
    }

    [[nodiscard]] bool isNil() const noexcept
    {
        return std::all_of(begin(), end(), [](std::uint8_t byte) { return byte == 0; });
    }

    /// Lowercase hexadecimal in the 8-4-4-4-12 grouping.
    [[nodiscard]] std::string str() const
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string text;
        text.reserve(36);
        for (std::size_t i = 0; i < size(); ++i) {
            text.push_back(kDigits[data[i] >> 4]);
            text.push_back(kDigits[data[i] & 0x0F]);
            if (i == 3 || i == 5 || i == 7 || i == 9) {
                text.push_back('-');
            }
        }
        return text;
    }

    std::uint8_t data[16] = {0};
};

inline bool operator==(const UUID &lhs, const UUID &rhs) noexcept
{
    return std::memcmp(lhs.data, rhs.data, UUID::size()) == 0;
}

inline bool operator!=(const UUID &lhs, const UUID &rhs) noexcept
{
    return !(lhs == rhs);
}

inline bool operator<(const UUID &lhs, const UUID &rhs) noexcept
{
    return std::memcmp(lhs.data, rhs.data, UUID::size()) < 0;
}

}  // namespace endstone

template <> struct std::hash<endstone::UUID> {
    std::size_t operator()(const endstone::UUID &id) const noexcept
    {
        std::size_t seed = 0;
        for (const auto byte : id) {
            seed ^= static_cast<std::size_t>(byte) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
        }
        return seed;
    }
};
