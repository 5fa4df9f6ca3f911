#include "loader/elf_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace devhost {

namespace {

// The parts of an ELF file read here, at their offsets in the format (the header's for 64-bit files).
constexpr std::size_t kClass = 4;
constexpr std::size_t kByteOrder = 5;
constexpr std::size_t kMachine = 0x12;
constexpr std::size_t kProgramTableOffset = 0x20;
constexpr std::size_t kSectionTableOffset = 0x28;
constexpr std::size_t kProgramEntrySize = 0x36;
constexpr std::size_t kProgramCount = 0x38;
constexpr std::size_t kSectionEntrySize = 0x3A;
constexpr std::size_t kSectionCount = 0x3C;
constexpr std::size_t kHeaderSize = 0x40;
constexpr std::size_t kSegmentType = 0x00;
constexpr std::size_t kSegmentOffset = 0x08;
constexpr std::size_t kSegmentFileSize = 0x20;
constexpr std::uint64_t kNullSegment = 0;

std::string span(std::uint64_t offset, std::uint64_t size)
{
    return "(" + std::to_string(size) + " bytes from byte " + std::to_string(offset) + ")";
}

}  // namespace

ElfFile::ElfFile(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

bool ElfFile::isElf() const
{
    return bytes_.size() >= kMachine + 2 && std::memcmp(bytes_.data(),
                                                        "\x7f"
                                                        "ELF",
                                                        4) == 0;
}

std::uint16_t ElfFile::machine() const
{
    const auto low = static_cast<unsigned char>(bytes_[kMachine]);
    const auto high = static_cast<unsigned char>(bytes_[kMachine + 1]);
    const bool bigEndian = bytes_[kByteOrder] == 2;
    return static_cast<std::uint16_t>(bigEndian ? (low << 8) | high : (high << 8) | low);
}

bool ElfFile::is64BitLittleEndian() const
{
    return isElf() && bytes_[kClass] == 2 && bytes_[kByteOrder] == 1;
}

std::optional<std::string> ElfFile::partPastEnd() const
{
    if (!within(0, kHeaderSize)) {
        return "ELF header " + span(0, kHeaderSize);
    }
    const auto programs = *number(kProgramTableOffset, 8);
    const auto programSize = *number(kProgramEntrySize, 2);
    const auto programCount = *number(kProgramCount, 2);
    if (!within(programs, programSize * programCount)) {
        return "program headers " + span(programs, programSize * programCount);
    }
    for (std::uint64_t index = 0; index < programCount; ++index) {
        const auto entry = programs + index * programSize;
        const auto type = number(entry + kSegmentType, 4);
        const auto offset = number(entry + kSegmentOffset, 8);
        const auto size = number(entry + kSegmentFileSize, 8);
        if (!type || !offset || !size) {
            return "program header " + std::to_string(index) + " " + span(entry, programSize);
        }
        if (*type != kNullSegment && !within(*offset, *size)) {
            return "segment " + std::to_string(index) + " " + span(*offset, *size);
        }
    }
    // A count of 0 stands for more sections than the header can count (the first section header then holds it):
    // the table reaches at least that first header.
    const auto sections = *number(kSectionTableOffset, 8);
    const auto sectionSize = *number(kSectionEntrySize, 2);
    const auto sectionCount = std::max<std::uint64_t>(*number(kSectionCount, 2), 1);
    if (sections != 0 && !within(sections, sectionSize * sectionCount)) {
        return "section headers " + span(sections, sectionSize * sectionCount);
    }
    return std::nullopt;
}

bool ElfFile::holds(std::string_view text) const
{
    return std::search(bytes_.begin(), bytes_.end(), std::boyer_moore_horspool_searcher(text.begin(), text.end())) !=
           bytes_.end();
}

std::size_t ElfFile::size() const
{
    return bytes_.size();
}

std::string ElfFile::machineName(std::uint16_t machine)
{
    static const std::pair<std::uint16_t, const char *> kNames[] = {
        {2, "sparc"},        {kI386, "i386"},       {8, "mips"},     {20, "powerpc"},
        {21, "powerpc64"},   {22, "s390"},          {40, "arm"},     {43, "sparc64"},
        {kX86_64, "x86-64"}, {kAArch64, "aarch64"}, {243, "risc-v"}, {258, "loongarch"},
    };
    for (const auto &[number, name] : kNames) {
        if (number == machine) {
            return name;
        }
    }
    return "machine " + std::to_string(machine);
}

std::optional<std::uint64_t> ElfFile::number(std::uint64_t offset, std::size_t width) const
{
    if (!within(offset, width)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (std::size_t byte = width; byte-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes_[offset + byte]);
    }
    return value;
}

bool ElfFile::within(std::uint64_t offset, std::uint64_t width) const
{
    return offset <= bytes_.size() && width <= bytes_.size() - offset;
}

}  // namespace devhost
