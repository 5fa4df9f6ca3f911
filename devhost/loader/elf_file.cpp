#include "loader/elf_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <utility>

#include "loader/file_number.h"

namespace devhost {

namespace {

// The parts of an ELF file read here, at their offsets in the format (the header's for 64-bit files).
constexpr std::size_t kClass = 4;
constexpr std::size_t kByteOrder = 5;
constexpr std::size_t kMachine = 0x12;
constexpr std::size_t kProgramTableOffset = 0x20;
constexpr std::size_t kProgramEntrySize = 0x36;
constexpr std::size_t kProgramCount = 0x38;
constexpr std::size_t kHeaderSize = 0x40;
constexpr std::size_t kSegmentType = 0x00;
constexpr std::size_t kSegmentFlags = 0x04;
constexpr std::size_t kSegmentOffset = 0x08;
constexpr std::size_t kSegmentAddress = 0x10;
constexpr std::size_t kSegmentFileSize = 0x20;
constexpr std::uint64_t kNullSegment = 0;
constexpr std::uint64_t kLoadSegment = 1;
constexpr std::uint64_t kDynamicSegment = 2;
constexpr std::uint64_t kWritableSegment = 2;  // PF_W
// The dynamic section's entries: a tag and a value, eight bytes each.
constexpr std::size_t kDynamicEntrySize = 16;
constexpr std::uint64_t kEndOfDynamic = 0;
// A version need (Elf64_Verneed) and its entries (Elf64_Vernaux).
constexpr std::size_t kNeedCount = 2;
constexpr std::size_t kNeedFile = 4;
constexpr std::size_t kNeedEntries = 8;
constexpr std::size_t kNeedNext = 12;
constexpr std::size_t kEntryName = 8;
constexpr std::size_t kEntryNext = 12;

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
    return std::nullopt;
}

ElfFile::DynamicSection::DynamicSection(std::vector<std::pair<std::uint64_t, std::uint64_t>> entries)
    : entries_(std::move(entries))
{
}

std::optional<std::uint64_t> ElfFile::DynamicSection::value(std::uint64_t tag) const
{
    const auto last =
        std::find_if(entries_.rbegin(), entries_.rend(), [&](const auto &entry) { return entry.first == tag; });
    return last == entries_.rend() ? std::nullopt : std::optional(last->second);
}

std::vector<std::uint64_t> ElfFile::DynamicSection::values(std::uint64_t tag) const
{
    std::vector<std::uint64_t> values;
    for (const auto &[entryTag, value] : entries_) {
        if (entryTag == tag) {
            values.push_back(value);
        }
    }
    return values;
}

ElfFile::DynamicSection ElfFile::dynamicSection() const
{
    const auto segments = programHeaders();
    const auto dynamic = std::find_if(segments.begin(), segments.end(),
                                      [](const Segment &segment) { return segment.type == kDynamicSegment; });
    if (dynamic == segments.end()) {
        throw std::invalid_argument("it has no dynamic section, without which the system's loader opens no library");
    }
    const auto start = fileOffset(dynamic->address, dynamic->fileSize, true);
    if (!start) {
        throw std::invalid_argument("its dynamic section lies in no writable segment, where the system's loader "
                                    "writes to it");
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> entries;
    for (auto entry = *start; entry - *start + kDynamicEntrySize <= dynamic->fileSize; entry += kDynamicEntrySize) {
        const auto tag = *number(entry, 8);
        if (tag == kEndOfDynamic) {
            return DynamicSection(std::move(entries));
        }
        entries.emplace_back(tag, *number(entry + 8, 8));
    }
    throw std::invalid_argument("its dynamic section has no end (DT_NULL) within its segment");
}

std::optional<StringTable> ElfFile::stringTable(const DynamicSection &dynamic) const
{
    const auto address = dynamic.value(kStringTable);
    if (!address) {
        return std::nullopt;
    }
    const auto size = dynamic.value(kStringTableSize).value_or(0);
    const auto table = fileOffset(*address, size);
    if (!table) {
        throw std::invalid_argument("its dynamic section's string table lies outside the file's segments");
    }
    return StringTable(std::string_view(bytes_.data() + *table, size));
}

ElfFile::DynamicNeeds ElfFile::dynamicNeeds() const
{
    const auto dynamic = dynamicSection();
    const auto needed = dynamic.values(kNeeded);
    const auto versions = dynamic.value(kVersionNeeds);
    auto table = stringTable(dynamic);
    if (!table) {
        if (!needed.empty() || versions) {
            throw std::invalid_argument("its dynamic section names libraries but has no string table");
        }
        return {};
    }
    DynamicNeeds needs;
    for (const auto name : needed) {
        needs.libraries.push_back(dynamicName(*table, name, "a needed library's name"));
    }
    if (versions) {
        needs.versions = versionNeeds(*versions, dynamic.value(kVersionNeedCount).value_or(0), *table);
    }
    return needs;
}

std::vector<ElfFile::DynamicNeeds::Version> ElfFile::versionNeeds(std::uint64_t address, std::uint64_t count,
                                                                  StringTable &table) const
{
    // Each need and each of its entries is 16 bytes, so a file holds no more of them than this; links that say
    // otherwise go round in circles.
    const auto most = bytes_.size() / kDynamicEntrySize;
    std::uint64_t read = 0;
    const auto step = [&] {
        if (++read > most) {
            throw std::invalid_argument("its version needs hold more entries than the file can");
        }
    };
    const auto field = [&](std::uint64_t at, std::size_t width) {
        const auto value = number(at, width);
        if (!value) {
            throw std::invalid_argument("its version needs lie outside the file");
        }
        return *value;
    };
    auto need = fileOffset(address);
    if (!need) {
        throw std::invalid_argument("its version needs lie outside the file's segments");
    }
    std::vector<DynamicNeeds::Version> versions;
    // As the system's loader reads them: each list ends at the entry that links to no next one.
    for (auto left = count; left > 0; --left) {
        step();
        const auto library = dynamicName(table, field(*need + kNeedFile, 4), "a version need's library");
        auto entry = *need + field(*need + kNeedEntries, 4);
        for (auto entries = field(*need + kNeedCount, 2); entries > 0; --entries) {
            step();
            versions.push_back({library, dynamicName(table, field(entry + kEntryName, 4), "a needed version's name")});
            const auto next = field(entry + kEntryNext, 4);
            if (next == 0) {
                break;
            }
            entry += next;
        }
        const auto next = field(*need + kNeedNext, 4);
        if (next == 0) {
            break;
        }
        *need += next;
    }
    return versions;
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
    return fileNumber(bytes_, offset, width);
}

bool ElfFile::within(std::uint64_t offset, std::uint64_t width) const
{
    return withinFile(bytes_.size(), offset, width);
}

std::vector<ElfFile::Segment> ElfFile::programHeaders() const
{
    const auto programs = *number(kProgramTableOffset, 8);
    const auto programSize = *number(kProgramEntrySize, 2);
    std::vector<Segment> segments;
    for (std::uint64_t index = 0; index < *number(kProgramCount, 2); ++index) {
        const auto entry = programs + index * programSize;
        segments.push_back({*number(entry + kSegmentType, 4), *number(entry + kSegmentFlags, 4),
                            *number(entry + kSegmentOffset, 8), *number(entry + kSegmentAddress, 8),
                            *number(entry + kSegmentFileSize, 8)});
    }
    return segments;
}

std::optional<ElfFile::Segment> ElfFile::loadSegmentAt(std::uint64_t address, bool writable) const
{
    for (const auto &segment : programHeaders()) {
        if (segment.type == kLoadSegment && (!writable || (segment.flags & kWritableSegment) != 0) &&
            address >= segment.address && address - segment.address < segment.fileSize) {
            return segment;
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ElfFile::fileOffset(std::uint64_t address, std::uint64_t size, bool writable) const
{
    const auto segment = loadSegmentAt(address, writable);
    if (!segment || size > segment->fileSize - (address - segment->address)) {
        return std::nullopt;
    }
    return segment->offset + (address - segment->address);
}

std::string_view ElfFile::segmentBytes(std::uint64_t address) const
{
    const auto segment = loadSegmentAt(address, false);
    if (!segment) {
        return {};
    }
    const auto into = address - segment->address;
    return std::string_view(bytes_.data() + segment->offset + into, segment->fileSize - into);
}

std::string_view dynamicName(StringTable &table, std::uint64_t at, const char *what)
{
    if (at >= table.size()) {
        throw std::invalid_argument(std::string(what) + " lies past its string table");
    }
    const auto name = table.text(at);
    if (!name) {
        throw std::invalid_argument(std::string(what) + " runs past its string table");
    }
    if (name->size() > ElfFile::kLongestName) {
        throw std::invalid_argument(std::string(what) + " is " + std::to_string(name->size()) +
                                    " bytes long, more than the " + std::to_string(ElfFile::kLongestName) +
                                    " a name may take (the longest path the system's loader opens)");
    }
    return *name;
}

}  // namespace devhost
