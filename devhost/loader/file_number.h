#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace devhost {

/// Whether width bytes from offset lie within a file of size bytes, without overflow.
inline bool withinFile(std::size_t size, std::uint64_t offset, std::uint64_t width)
{
    return offset <= size && width <= size - offset;
}

/// The unsigned little-endian number of width bytes at offset in a file's bytes, or nothing past the file's end:
/// how ELF (as the dev host reads it) and PE files store their fields.
inline std::optional<std::uint64_t> fileNumber(std::string_view bytes, std::uint64_t offset, std::size_t width)
{
    if (!withinFile(bytes.size(), offset, width)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t byte = width; byte-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + byte]);
    }
    return value;
}

inline std::optional<std::uint64_t> fileNumber(const std::vector<char> &bytes, std::uint64_t offset, std::size_t width)
{
    return fileNumber(std::string_view(bytes.data(), bytes.size()), offset, width);
}

}  // namespace devhost
