#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "loader/string_table.h"

namespace devhost {

/// A file's bytes read as an ELF object, every field read only as far as the file goes.
class ElfFile {
public:
    /// The machine numbers (e_machine) of the systems a dev host may run on, and of some others.
    static constexpr std::uint16_t kI386 = 3;
    static constexpr std::uint16_t kX86_64 = 62;
    static constexpr std::uint16_t kAArch64 = 183;
    /// The dynamic section's tags read here.
    static constexpr std::uint64_t kNeeded = 1;
    static constexpr std::uint64_t kSysvHash = 4;
    static constexpr std::uint64_t kStringTable = 5;
    static constexpr std::uint64_t kSymbolTable = 6;
    static constexpr std::uint64_t kStringTableSize = 10;
    static constexpr std::uint64_t kGnuHash = 0x6ffffef5;
    static constexpr std::uint64_t kSymbolVersions = 0x6ffffff0;
    static constexpr std::uint64_t kVersionNeeds = 0x6ffffffe;
    static constexpr std::uint64_t kVersionNeedCount = 0x6fffffff;
    /// The longest name the dev host reads from a dynamic section: the longest path the system's loader opens, far
    /// beyond any library's or version's name a linker writes.
    static constexpr std::size_t kLongestName = 4096;

    explicit ElfFile(std::vector<char> bytes);

    /// Whether the file starts with ELF's identification and is long enough to name its machine.
    [[nodiscard]] bool isElf() const;
    /// The machine it was built for, read in the file's own byte order.
    [[nodiscard]] std::uint16_t machine() const;
    [[nodiscard]] bool is64BitLittleEndian() const;

    /// The first of its parts the system's loader reads (the header, the program headers, each segment) that
    /// reaches past the file's end, with where it lies ("segment 2 (4096 bytes from byte 8192)"); nothing when every
    /// part lies within the file. The section headers are no such part: the loader never reads them. For a 64-bit
    /// little-endian file.
    [[nodiscard]] std::optional<std::string> partPastEnd() const;

    /// The entries of the dynamic section, up to its DT_NULL.
    class DynamicSection {
    public:
        explicit DynamicSection(std::vector<std::pair<std::uint64_t, std::uint64_t>> entries);
        /// The value of the last entry of this tag, which is the one the system's loader keeps, or nothing.
        [[nodiscard]] std::optional<std::uint64_t> value(std::uint64_t tag) const;
        /// The values of every entry of this tag, in order (DT_NEEDED's).
        [[nodiscard]] std::vector<std::uint64_t> values(std::uint64_t tag) const;

    private:
        std::vector<std::pair<std::uint64_t, std::uint64_t>> entries_;
    };
    /// The dynamic section, read as the system's loader reads it: at the address its PT_DYNAMIC segment gives,
    /// through the writable PT_LOAD segment that holds it (the loader writes to it), up to its DT_NULL. For a file
    /// whose parts all lie within it (partPastEnd). Throws std::invalid_argument, saying what is wrong, for a file
    /// with none, which the loader refuses to open as a library, or with one it would fault on.
    [[nodiscard]] DynamicSection dynamicSection() const;
    /// The dynamic section's string table (DT_STRTAB, DT_STRSZ), or nothing when it has none. Throws
    /// std::invalid_argument when it lies outside the file's segments.
    [[nodiscard]] std::optional<StringTable> stringTable(const DynamicSection &dynamic) const;

    /// What a library's dynamic section asks of the system's loader: the libraries it needs (DT_NEEDED) and the
    /// symbol versions it needs of each (DT_VERNEED), as views of the file's bytes.
    struct DynamicNeeds {
        std::vector<std::string_view> libraries;
        struct Version {
            std::string_view library;
            std::string_view version;
        };
        std::vector<Version> versions;
    };
    /// The dynamic section's needs (dynamicSection). Throws std::invalid_argument, saying what is wrong, for a file
    /// whose names lie outside the file's segments or string table, or run longer than kLongestName.
    [[nodiscard]] DynamicNeeds dynamicNeeds() const;

    [[nodiscard]] bool holds(std::string_view text) const;
    [[nodiscard]] std::size_t size() const;

    /// The unsigned little-endian number of width bytes at offset, or nothing past the end of the file.
    [[nodiscard]] std::optional<std::uint64_t> number(std::uint64_t offset, std::size_t width) const;
    /// The file offset of `size` bytes from a virtual address, all of them within the file's part of one PT_LOAD
    /// segment (writable ones only when asked), or nothing.
    [[nodiscard]] std::optional<std::uint64_t> fileOffset(std::uint64_t address, std::uint64_t size = 1,
                                                          bool writable = false) const;

    /// The file's bytes from a virtual address to the end of the file's part of the PT_LOAD segment that holds it:
    /// what the system's loader may read of a table there. Empty when no segment holds it.
    [[nodiscard]] std::string_view segmentBytes(std::uint64_t address) const;

    /// "x86-64", "aarch64", ... or "machine N" for one not named here.
    [[nodiscard]] static std::string machineName(std::uint16_t machine);

private:
    /// Whether width bytes from offset lie within the file, without overflow.
    [[nodiscard]] bool within(std::uint64_t offset, std::uint64_t width) const;
    /// A program header's fields.
    struct Segment {
        std::uint64_t type;
        std::uint64_t flags;
        std::uint64_t offset;
        std::uint64_t address;
        std::uint64_t fileSize;
    };
    /// Every program header, for a file whose parts all lie within it (partPastEnd).
    [[nodiscard]] std::vector<Segment> programHeaders() const;
    /// The PT_LOAD segment (a writable one when asked) whose part of the file holds a virtual address.
    [[nodiscard]] std::optional<Segment> loadSegmentAt(std::uint64_t address, bool writable) const;
    /// The versions each version need (DT_VERNEED, DT_VERNEEDNUM) names, with their library's name.
    [[nodiscard]] std::vector<DynamicNeeds::Version> versionNeeds(std::uint64_t address, std::uint64_t count,
                                                                  StringTable &table) const;

    std::vector<char> bytes_;
};

/// The name at `at` in a dynamic section's string table. Throws std::invalid_argument naming what it is for one
/// that lies past the table, runs past it, or runs longer than ElfFile::kLongestName.
[[nodiscard]] std::string_view dynamicName(StringTable &table, std::uint64_t at, const char *what);

}  // namespace devhost
