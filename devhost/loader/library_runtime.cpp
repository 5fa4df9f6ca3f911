#include "loader/library_runtime.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "loader/load_error.h"

namespace {

// The parts of a 64-bit little-endian ELF file read here, at their offsets in the format.
constexpr std::size_t kSectionTableOffset = 0x28;
constexpr std::size_t kSectionEntrySize = 0x3A;
constexpr std::size_t kSectionCount = 0x3C;
constexpr std::size_t kSectionType = 0x04;
constexpr std::size_t kSectionOffset = 0x18;
constexpr std::size_t kSectionSize = 0x20;
constexpr std::size_t kSectionLink = 0x28;
constexpr std::uint32_t kDynamicSection = 6;
constexpr std::uint64_t kNeededTag = 1;
constexpr std::size_t kDynamicEntrySize = 16;

/// libc++ keeps its names in the inline namespace std::__1, mangled so.
constexpr std::string_view kLibCxxName = "NSt3__1";

class ElfFile {
public:
    explicit ElfFile(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

    [[nodiscard]] bool is64BitLittleEndian() const
    {
        return bytes_.size() >= 0x40 && std::memcmp(bytes_.data(),
                                                    "\x7f"
                                                    "ELF\x02\x01",
                                                    6) == 0;
    }

    /// The names of the libraries the file needs, from its dynamic section.
    [[nodiscard]] std::vector<std::string> needed() const
    {
        std::vector<std::string> names;
        const auto table = number(kSectionTableOffset, 8);
        const auto entrySize = number(kSectionEntrySize, 2);
        const auto count = number(kSectionCount, 2);
        for (std::uint64_t index = 0; table && entrySize && count && index < *count; ++index) {
            const auto section = *table + index * *entrySize;
            if (number(section + kSectionType, 4) != kDynamicSection) {
                continue;
            }
            const auto strings = number(section + kSectionLink, 4);
            const auto stringsAt = strings ? number(*table + *strings * *entrySize + kSectionOffset, 8) : std::nullopt;
            const auto offset = number(section + kSectionOffset, 8);
            const auto size = number(section + kSectionSize, 8);
            for (std::uint64_t entry = 0; stringsAt && offset && size && entry + kDynamicEntrySize <= *size;
                 entry += kDynamicEntrySize) {
                const auto tag = number(*offset + entry, 8);
                // A size past the file's end is the file's fault; read no further than it goes.
                if (!tag) {
                    break;
                }
                if (*tag == kNeededTag) {
                    if (const auto name = number(*offset + entry + 8, 8)) {
                        names.push_back(text(*stringsAt + *name));
                    }
                }
            }
        }
        return names;
    }

    [[nodiscard]] bool holds(std::string_view text) const
    {
        return std::search(bytes_.begin(), bytes_.end(), text.begin(), text.end()) != bytes_.end();
    }

private:
    /// The unsigned little-endian number of width bytes at offset, or nothing past the end of the file.
    [[nodiscard]] std::optional<std::uint64_t> number(std::uint64_t offset, std::size_t width) const
    {
        if (offset > bytes_.size() || bytes_.size() - offset < width) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::size_t byte = width; byte-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[offset + byte]);
        }
        return value;
    }

    [[nodiscard]] std::string text(std::uint64_t offset) const
    {
        if (offset >= bytes_.size()) {
            return {};
        }
        const auto *begin = bytes_.data() + offset;
        return {begin, static_cast<std::size_t>(std::find(begin, bytes_.data() + bytes_.size(), '\0') - begin)};
    }

    std::vector<char> bytes_;
};

std::string runtimeName(CxxRuntime runtime)
{
    switch (runtime) {
    case CxxRuntime::LibStdCxx:
        return "libstdc++ (GCC's C++ run-time)";
    case CxxRuntime::LibCxx:
        return "libc++ (LLVM's C++ run-time, as a server build links it in)";
    case CxxRuntime::Unknown:
        break;
    }
    return "no known C++ run-time";
}

/// The dev host built beside a server build (build/server-0.11/endstone-api-0.11/x.so gives
/// build/server-0.11/devhost/devhost), or every server build's.
std::string serverHostFor(const std::string &library)
{
    for (auto folder = std::filesystem::path(library).parent_path(); !folder.empty() && folder != folder.parent_path();
         folder = folder.parent_path()) {
        if (folder.filename().string().starts_with("server-")) {
            return (folder / "devhost" / "devhost").string();
        }
    }
    return "build/server-0.10/devhost/devhost or build/server-0.11/devhost/devhost, the one of the server API it "
           "was built for";
}

}  // namespace

CxxRuntime hostRuntime()
{
#if defined(_LIBCPP_VERSION)
    return CxxRuntime::LibCxx;
#elif defined(__GLIBCXX__)
    return CxxRuntime::LibStdCxx;
#else
    return CxxRuntime::Unknown;
#endif
}

CxxRuntime libraryRuntime(const std::string &path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(error || !in ? 0 : size);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const ElfFile file(std::move(bytes));
    if (!file.is64BitLittleEndian()) {
        return CxxRuntime::Unknown;
    }
    const auto needed = file.needed();
    const auto needs = [&](std::string_view prefix) {
        return std::any_of(needed.begin(), needed.end(), [&](const auto &name) { return name.starts_with(prefix); });
    };
    if (needs("libstdc++.so")) {
        return CxxRuntime::LibStdCxx;
    }
    if (needs("libc++.so") || file.holds(kLibCxxName)) {
        return CxxRuntime::LibCxx;
    }
    return CxxRuntime::Unknown;
}

void checkSameRuntime(const std::string &path, const std::string &shownAs)
{
    const auto host = hostRuntime();
    const auto library = libraryRuntime(path);
    if (host == CxxRuntime::Unknown || library == CxxRuntime::Unknown || library == host) {
        return;
    }
    const auto instead = library == CxxRuntime::LibCxx ? serverHostFor(shownAs)
                                                       : "a dev host built with libstdc++, such as "
                                                         "build/release/devhost/devhost or build/debug/devhost/devhost";
    throw LoadError("cannot load " + shownAs + ": it was built with " + runtimeName(library) + ", this dev host with " +
                    runtimeName(host) + ", and the two cannot share a string; load it with " + instead);
}
