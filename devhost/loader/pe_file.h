#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace devhost {

/// A file's bytes read as a Windows PE image (a DLL), every field read only as far as the file goes.
class PeFile {
public:
    explicit PeFile(std::vector<char> bytes);

    /// The names of the DLLs its import table names, as written, as views of the file's bytes; nothing when the
    /// file is no PE image or its import table cannot be read, which Windows' loader then judges itself.
    [[nodiscard]] std::optional<std::vector<std::string_view>> importedLibraries() const;

private:
    /// The unsigned little-endian number of width bytes at offset, or nothing past the end of the file.
    [[nodiscard]] std::optional<std::uint64_t> number(std::uint64_t offset, std::size_t width) const;
    /// The file offset of a relative virtual address, through the section whose data holds it, or nothing.
    [[nodiscard]] std::optional<std::uint64_t> fileOffset(std::uint64_t sections, std::uint64_t count,
                                                          std::uint64_t address) const;

    std::vector<char> bytes_;
};

}  // namespace devhost
