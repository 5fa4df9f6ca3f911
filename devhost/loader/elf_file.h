#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

/// A file's bytes read as an ELF object, every field read only as far as the file goes.
class ElfFile {
public:
    /// The machine numbers (e_machine) of the systems a dev host may run on, and of some others.
    static constexpr std::uint16_t kI386 = 3;
    static constexpr std::uint16_t kX86_64 = 62;
    static constexpr std::uint16_t kAArch64 = 183;

    explicit ElfFile(std::vector<char> bytes);

    /// Whether the file starts with ELF's identification and is long enough to name its machine.
    [[nodiscard]] bool isElf() const;
    /// The machine it was built for, read in the file's own byte order.
    [[nodiscard]] std::uint16_t machine() const;
    [[nodiscard]] bool is64BitLittleEndian() const;
    /// What a library's dynamic section asks of the system's loader: the libraries it needs (DT_NEEDED) and the
    /// symbol versions it needs of each (DT_VERNEED).
    struct DynamicNeeds {
        std::vector<std::string> libraries;
        struct Version {
            std::string library;
            std::string version;
        };
        std::vector<Version> versions;
    };

    /// The first of its parts the system's loader reads (the header, the program headers, each segment) that
    /// reaches past the file's end, with where it lies ("segment 2 (4096 bytes from byte 8192)"); nothing when every
    /// part lies within the file. The section headers are no such part: the loader never reads them. For a 64-bit
    /// little-endian file.
    [[nodiscard]] std::optional<std::string> partPastEnd() const;
    /// The dynamic section's needs, read as the system's loader reads them: through the program headers (its
    /// PT_DYNAMIC segment, and the PT_LOAD segments its addresses lie in), never the section headers. For a file
    /// whose parts all lie within it (partPastEnd). Throws std::invalid_argument, saying what is wrong, for a file
    /// with no dynamic section, which the loader refuses to open as a library, or one whose names lie outside the
    /// file's segments or string table.
    [[nodiscard]] DynamicNeeds dynamicNeeds() const;
    [[nodiscard]] bool holds(std::string_view text) const;
    [[nodiscard]] std::size_t size() const;

    /// "x86-64", "aarch64", ... or "machine N" for one not named here.
    [[nodiscard]] static std::string machineName(std::uint16_t machine);

private:
    /// The unsigned little-endian number of width bytes at offset, or nothing past the end of the file.
    [[nodiscard]] std::optional<std::uint64_t> number(std::uint64_t offset, std::size_t width) const;
    /// Whether width bytes from offset lie within the file, without overflow.
    [[nodiscard]] bool within(std::uint64_t offset, std::uint64_t width) const;
    /// A program header's fields.
    struct Segment {
        std::uint64_t type;
        std::uint64_t offset;
        std::uint64_t address;
        std::uint64_t fileSize;
    };
    /// Every program header, for a file whose parts all lie within it (partPastEnd).
    [[nodiscard]] std::vector<Segment> programHeaders() const;
    /// The file offset of a virtual address, through the PT_LOAD segment that holds it, or nothing.
    [[nodiscard]] std::optional<std::uint64_t> fileOffset(std::uint64_t address) const;
    /// The text of a string table (from offset `table`, `size` bytes) at `at`, ended by its NUL within the table.
    [[nodiscard]] std::string tableText(std::uint64_t table, std::uint64_t size, std::uint64_t at,
                                        const char *what) const;

    std::vector<char> bytes_;
};

}  // namespace devhost
