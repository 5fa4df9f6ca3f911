#include "loader/pe_file.h"

#include <cstring>
#include <utility>

#include "loader/file_number.h"
#include "loader/string_table.h"

namespace devhost {

namespace {

// The parts of a PE image read here, at their offsets in the format: the signature's offset in the DOS header, then
// the file header's fields and the optional header from the signature on.
constexpr std::size_t kNewHeaderOffset = 0x3C;
constexpr std::uint64_t kSignature = 0x00004550;  // "PE\0\0"
constexpr std::size_t kSectionCount = 6;
constexpr std::size_t kOptionalHeaderSize = 20;
constexpr std::size_t kOptionalHeader = 24;
constexpr std::uint64_t kPe32 = 0x10B;
constexpr std::uint64_t kPe32Plus = 0x20B;
/// Where the data directories start in the optional header, for PE32 and PE32+; the import table is the second.
constexpr std::size_t kDirectoriesPe32 = 96;
constexpr std::size_t kDirectoriesPe32Plus = 112;
constexpr std::size_t kImportDirectory = 8;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSectionAddress = 12;
constexpr std::size_t kSectionRawSize = 16;
constexpr std::size_t kSectionRawData = 20;
constexpr std::size_t kImportDescriptorSize = 20;
constexpr std::size_t kImportName = 12;

}  // namespace

PeFile::PeFile(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

std::optional<std::vector<std::string_view>> PeFile::importedLibraries() const
{
    if (bytes_.size() < 2 || std::memcmp(bytes_.data(), "MZ", 2) != 0) {
        return std::nullopt;
    }
    const auto header = number(kNewHeaderOffset, 4);
    if (!header || number(*header, 4) != kSignature) {
        return std::nullopt;
    }
    const auto count = number(*header + kSectionCount, 2);
    const auto optionalSize = number(*header + kOptionalHeaderSize, 2);
    const auto optional = *header + kOptionalHeader;
    const auto magic = number(optional, 2);
    if (!count || !optionalSize || !magic || (*magic != kPe32 && *magic != kPe32Plus)) {
        return std::nullopt;
    }
    const auto directories = optional + (*magic == kPe32 ? kDirectoriesPe32 : kDirectoriesPe32Plus);
    const auto imports = number(directories + kImportDirectory, 4);
    const auto sections = optional + *optionalSize;
    if (!imports) {
        return std::nullopt;
    }
    std::vector<std::string_view> names;
    if (*imports == 0) {
        return names;
    }
    auto descriptor = fileOffset(sections, *count, *imports);
    if (!descriptor) {
        return std::nullopt;
    }
    // The names may lie anywhere in the file, and several descriptors may name one.
    StringTable texts(std::string_view(bytes_.data(), bytes_.size()));
    // The table ends at a descriptor of zeros; a file holds no more descriptors than its size allows.
    for (std::size_t read = 0; read < bytes_.size() / kImportDescriptorSize;
         ++read, *descriptor += kImportDescriptorSize) {
        const auto nameAddress = number(*descriptor + kImportName, 4);
        if (!nameAddress) {
            return std::nullopt;
        }
        if (*nameAddress == 0) {
            return names;
        }
        const auto name = fileOffset(sections, *count, *nameAddress);
        if (!name) {
            return std::nullopt;
        }
        const auto text = texts.text(*name);
        if (!text) {
            return std::nullopt;
        }
        names.push_back(*text);
    }
    return std::nullopt;
}

std::optional<std::uint64_t> PeFile::number(std::uint64_t offset, std::size_t width) const
{
    return fileNumber(bytes_, offset, width);
}

std::optional<std::uint64_t> PeFile::fileOffset(std::uint64_t sections, std::uint64_t count,
                                                std::uint64_t address) const
{
    for (std::uint64_t index = 0; index < count; ++index) {
        const auto section = sections + index * kSectionHeaderSize;
        const auto start = number(section + kSectionAddress, 4);
        const auto size = number(section + kSectionRawSize, 4);
        const auto data = number(section + kSectionRawData, 4);
        if (!start || !size || !data) {
            return std::nullopt;
        }
        if (address >= *start && address - *start < *size && *data + (address - *start) < bytes_.size()) {
            return *data + (address - *start);
        }
    }
    return std::nullopt;
}

}  // namespace devhost
