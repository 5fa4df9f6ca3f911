#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control_summary.h"
#include "loader/description_text.h"
#include "loader/elf_file.h"
#include "loader/library_runtime.h"
#include "loader/load_error.h"
#include "loader/loaded_plugin.h"
#include "loader/pe_file.h"
#include "loader/plugin_manager.h"
#include "loader/server_with_plugin.h"
#include "loader/string_table.h"
#include "server/host_server.h"
#include "settings_controls.h"

namespace devhost {

namespace {

std::string loadError(const std::string &path)
{
    try {
        LoadedPlugin loaded(path);
    }
    catch (const LoadError &error) {
        return error.what();
    }
    return "loaded";
}

TEST(Loader, RefusesWhatTheFrameworkRefuses)
{
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::string fixtures = FIXTURE_DIR;
    const Case cases[] = {
        {fixtures + "/missing.so", "No such file"},
        {TAVRIN_PLUGIN_PATH ".not-there", "No such file"},
        {std::string(FIXTURE_DIR) + "/../CMakeFiles/../CTestTestfile.cmake", "invalid ELF header"},
        {fixtures + "/fixture_no_entry.so", "No entry point"},
        {fixtures + "/fixture_null_plugin.so", "invalid plugin"},
        {fixtures + "/fixture_old_api.so", "API version 0.9"},
        {fixtures + "/fixture_bad_name.so", "invalid plugin name 'Bad-Name'"},
        {fixtures + "/fixture_reserved_name.so", "prefix endstone is reserved"},
    };
    for (const auto &c : cases) {
        EXPECT_NE(loadError(c.path).find(c.reason), std::string::npos) << c.path << ": " << loadError(c.path);
    }
}

/// A library file's bytes, and the little-endian numbers of its ELF fields.
struct LibraryBytes {
    explicit LibraryBytes(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    [[nodiscard]] std::uint64_t field(std::size_t at, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t byte = width; byte-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(bytes.at(at + byte));
        }
        return value;
    }

    /// Where each program header starts.
    [[nodiscard]] std::vector<std::size_t> programHeaders() const
    {
        std::vector<std::size_t> headers;
        for (std::uint64_t index = 0; index < field(0x38, 2); ++index) {
            headers.push_back(field(0x20, 8) + index * field(0x36, 2));
        }
        return headers;
    }

    /// Where the last of its segments ends.
    [[nodiscard]] std::size_t segmentsEnd() const
    {
        std::size_t end = 0;
        for (const auto header : programHeaders()) {
            end = std::max<std::size_t>(end, field(header + 0x08, 8) + field(header + 0x20, 8));
        }
        return end;
    }

    std::string bytes;
};

/// A copy of a fixture library, with bytes written over at their offsets, removed with the test.
class PatchedLibrary {
public:
    struct Patch {
        std::size_t offset;
        std::string bytes;
    };

    PatchedLibrary(const std::string &from, const std::vector<Patch> &patches, std::optional<std::size_t> cutAt = {})
        : path_(std::filesystem::temp_directory_path() /
                ("patched-" + std::to_string(getpid()) + "-" + std::to_string(made_++) + ".so"))
    {
        auto bytes = LibraryBytes(from).bytes;
        for (const auto &patch : patches) {
            bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
        }
        std::ofstream(path_, std::ios::binary) << bytes.substr(0, cutAt.value_or(bytes.size()));
    }
    PatchedLibrary(const PatchedLibrary &) = delete;
    PatchedLibrary &operator=(const PatchedLibrary &) = delete;
    ~PatchedLibrary()
    {
        std::filesystem::remove(path_);
    }

    [[nodiscard]] std::string path() const
    {
        return path_.string();
    }

private:
    /// Each copy has its own name, so that several live side by side.
    static inline int made_ = 0;
    std::filesystem::path path_;
};

/// A 64-bit little-endian number, as the ELF fields of this machine hold it.
std::string littleEndian(std::uint64_t value, std::size_t width)
{
    std::string bytes;
    for (std::size_t byte = 0; byte < width; ++byte) {
        bytes += static_cast<char>((value >> (8 * byte)) & 0xFF);
    }
    return bytes;
}

// The system's loader reads a library through its program headers and never reads its section headers: a file
// whose section headers are damaged or cut off loads as the loader takes it.
TEST(Loader, TakesALibraryWhoseSectionHeadersTheSystemsLoaderNeverReadsAreDamaged)
{
    const std::string fixture = FIXTURE_DIR "/fixture_no_prefix.so";
    const std::vector<PatchedLibrary::Patch> pastTheEnd{{0x28, littleEndian(0xFFFFFFFFFFFF0000, 8)},
                                                        {0x3C, littleEndian(0xFFFF, 2)}};
    const std::vector<PatchedLibrary::Patch> none{{0x28, littleEndian(0, 8)}, {0x3C, littleEndian(0, 2)}};
    const PatchedLibrary damaged(fixture, pastTheEnd);
    const PatchedLibrary cutAfterTheSegments(fixture, {}, LibraryBytes(fixture).segmentsEnd());
    const PatchedLibrary withoutSections(fixture, none);
    for (const auto *library : {&damaged, &cutAfterTheSegments, &withoutSections}) {
        EXPECT_EQ(loadError(library->path()), "loaded");
        ServerWithPlugin host(library->path());
        EXPECT_THAT(host.pluginLog().lines(), ::testing::ElementsAre("[NoPrefix2x] enabled"));
    }
    // Cut inside its segments, it is what the loader would fault on.
    const PatchedLibrary cut(fixture, {}, LibraryBytes(fixture).segmentsEnd() - 1);
    EXPECT_THAT(loadError(cut.path()), ::testing::HasSubstr("it is truncated or damaged"));
}

// The run-time is told from the libraries and versions a library needs, or the run-time it carries, not from the
// texts it holds.
TEST(Loader, TellsTheRunTimeFromWhatTheLibraryNeedsOrCarriesWhateverItsTextsSay)
{
    const auto runtimeOf = [](const std::string &path) {
        const auto &bytes = LibraryBytes(path).bytes;
        return libraryRuntime(ElfFile(std::vector<char>(bytes.begin(), bytes.end())));
    };
    const std::pair<std::string, CxxRuntime> cases[] = {
        {FIXTURE_DIR "/fixture_libcxx_strings.so", CxxRuntime::LibCxx},
        // A server build carries libc++ inside it; its texts name libstdc++'s namespaces too.
        {FIXTURE_DIR "/fixture_static_libcxx_strings.so", CxxRuntime::LibCxx},
        {TAVRIN_PLUGIN_PATH, CxxRuntime::LibStdCxx},
        // A GCC build carrying libstdc++ inside it needs no run-time library; its type names tell. (Loaded, its own
        // libstdc++ would keep its exception pool past the unload, which the leak checker reports.)
        {FIXTURE_DIR "/fixture_static_libstdcxx.so", CxxRuntime::LibStdCxx},
        {FIXTURE_DIR "/fixture_c_only.so", CxxRuntime::Unknown},
    };
    for (const auto &[path, runtime] : cases) {
        EXPECT_EQ(runtimeOf(path), runtime) << path;
        if (runtime != CxxRuntime::LibCxx) {
            continue;
        }
        if (hostRuntime() == CxxRuntime::LibStdCxx) {
            EXPECT_THAT(loadError(path),
                        ::testing::HasSubstr("it was built with libc++ (LLVM's C++ run-time, as a server build links "
                                             "it in), this dev host with libstdc++ (GCC's C++ run-time)"))
                << path;
        }
        else {
            EXPECT_THAT(loadError(path), ::testing::HasSubstr("No entry point")) << path;
        }
    }
}

// What the system's loader would refuse, or read out of the file, is refused by a message.
TEST(Loader, RefusesADynamicSectionTheSystemsLoaderCannotUse)
{
    const std::string fixture = FIXTURE_DIR "/fixture_no_prefix.so";
    const LibraryBytes library(fixture);
    // The dynamic segment's program header, and its string table's entry.
    std::size_t dynamicHeader = 0;
    for (const auto header : library.programHeaders()) {
        if (library.field(header, 4) == 2) {
            dynamicHeader = header;
        }
    }
    ASSERT_NE(dynamicHeader, 0U);
    std::size_t stringTableEntry = 0;
    for (auto entry = library.field(dynamicHeader + 0x08, 8); library.field(entry, 8) != 0; entry += 16) {
        if (library.field(entry, 8) == 5) {
            stringTableEntry = entry;
        }
    }
    ASSERT_NE(stringTableEntry, 0U);
    struct Case {
        PatchedLibrary::Patch patch;
        const char *reason;
    };
    const Case cases[] = {
        {{dynamicHeader, littleEndian(0, 4)},
         "it has no dynamic section, without which the system's loader opens no library: it is damaged"},
        {{stringTableEntry + 8, littleEndian(0x7FFFFFFF0000, 8)},
         "its dynamic section's string table lies outside the file's segments: it is damaged"},
    };
    for (const auto &c : cases) {
        const PatchedLibrary damaged(fixture, {c.patch});
        EXPECT_THAT(loadError(damaged.path()), ::testing::HasSubstr(c.reason));
    }
}

// Whatever order names are looked up in, each ends at its own NUL, and one the table does not end is none.
TEST(Loader, AStringTableEndsEachTextAtItsOwnNulWhateverTheOrderOfLookups)
{
    using namespace std::string_view_literals;
    const auto bytes = "\0libc.so.6\0\0GLIBC_2.2.5\0a\0unended"sv;
    const auto expected = [&](std::uint64_t at) -> std::optional<std::string_view> {
        const auto nul = bytes.find('\0', at);
        return nul == std::string_view::npos ? std::nullopt : std::optional(bytes.substr(at, nul - at));
    };
    std::vector<std::uint64_t> order(bytes.size() + 2);
    std::iota(order.begin(), order.end(), 0);
    const std::vector<std::vector<std::uint64_t>> orders = {
        order, {order.rbegin(), order.rend()}, {5, 3, 1, 9, 2, 14, 12, 13, 4, 25, 24, 26, 11, 10, 0, 27}};
    for (const auto &lookups : orders) {
        StringTable table(bytes);
        for (const auto at : lookups) {
            EXPECT_EQ(table.text(at), expected(at)) << "at " << at;
        }
    }
}

// Linkers may still write the older System V hash table alone; its symbols are found through it.
TEST(Loader, TakesALibraryWhoseSymbolsAreHashedTheSystemVWay)
{
    EXPECT_EQ(loadError(FIXTURE_DIR "/fixture_sysv_hash.so"), "loaded");
}

/// A DLL whose import table names one text `count` times, that text `length` bytes long (and ended by the file's
/// end when `ended` is false): a PE32+ header, one section holding the whole file at address 0.
std::vector<char> dllNamingOneText(std::uint32_t count, std::size_t length, bool ended)
{
    constexpr std::uint32_t kHeader = 0x40;
    constexpr std::uint32_t kOptional = kHeader + 24;
    constexpr std::uint32_t kSection = kOptional + 240;
    constexpr std::uint32_t kImports = kSection + 40;
    const std::uint32_t text = kImports + (count + 1) * 20;
    std::string bytes(text + length + (ended ? 1 : 0), '\0');
    const auto put = [&](std::size_t at, std::uint64_t value, std::size_t width) {
        bytes.replace(at, width, littleEndian(value, width));
    };
    bytes.replace(0, 2, "MZ");
    put(0x3C, kHeader, 4);
    bytes.replace(kHeader, 4, std::string("PE\0\0", 4));
    put(kHeader + 6, 1, 2);
    put(kHeader + 20, 240, 2);
    put(kOptional, 0x20B, 2);
    put(kOptional + 112 + 8, kImports, 4);
    put(kSection + 16, bytes.size(), 4);
    for (std::uint32_t entry = 0; entry < count; ++entry) {
        put(kImports + entry * 20 + 12, text, 4);
    }
    std::fill_n(bytes.begin() + text, length, 'a');
    return {bytes.begin(), bytes.end()};
}

// Many imports may name one long text: each is read once, where it lies in the file; one the file does not end
// leaves the table to Windows' loader.
TEST(Loader, ReadsTheNamesADllImportsInPlace)
{
    const PeFile dll(dllNamingOneText(2000, std::size_t{1} << 20, true));
    const auto names = dll.importedLibraries();
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 2000U);
    for (const auto name : *names) {
        ASSERT_EQ(name.data(), names->front().data());
        ASSERT_EQ(name.size(), std::size_t{1} << 20);
    }
    EXPECT_EQ(PeFile(dllNamingOneText(3, 10, false)).importedLibraries(), std::nullopt);
    EXPECT_EQ(dllRuntime(dll), CxxRuntime::Unknown);
}

TEST(Loader, RefusesByNameWhatIsNotARegularFile)
{
    // A pipe opened for reading would wait for a writer for ever; it must be refused without being opened.
    std::string folder = (std::filesystem::temp_directory_path() / "loader-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string pipe = folder + "/endstone_pipe.so";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const auto &path : {pipe, folder}) {
        EXPECT_EQ(loadError(path), "cannot load " + path + ": it is not a regular file");
    }
    std::filesystem::remove_all(folder);
}

TEST(Loader, EachCallOfTheEntryMakesAnIndependentPlugin)
{
    LoadedPlugin loaded(TAVRIN_PLUGIN_PATH);
    auto second = loaded.create();
    ASSERT_NE(&loaded.plugin(), second.get());
    EXPECT_NE(&loaded.plugin().getDescription(), &second->getDescription());
    EXPECT_EQ(describe(loaded.plugin().getDescription()), describe(second->getDescription()));

    // Both build the same form, so they carry the same catalogue.
    HostServer server;
    auto &steve = server.join("Steve", true);
    const endstone::Command tavrin("tavrin");
    std::vector<std::vector<std::string>> forms;
    for (auto *plugin : {&loaded.plugin(), second.get()}) {
        endstone::core::EndstonePluginManager::attach(*plugin, server.getLogger(), server);
        ASSERT_TRUE(plugin->onCommand(steve, tavrin, {}));
        forms.push_back(summarize(std::get<endstone::ModalForm>(*steve.openForm())));
        steve.closeForm();
    }
    ASSERT_EQ(forms[0].size(), settingsLayout().controlCount());
    EXPECT_EQ(forms[0], forms[1]);
}

}  // namespace

}  // namespace devhost
