#include "loader/library_file.h"

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "loader/elf_file.h"
#include "loader/elf_symbol_tables.h"
#include "loader/library_runtime.h"
#include "loader/load_error.h"
#include "loader/pe_file.h"

namespace devhost {

namespace {

#if defined(__x86_64__) || defined(_M_X64)
constexpr std::uint16_t kHostMachine = ElfFile::kX86_64;
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr std::uint16_t kHostMachine = ElfFile::kAArch64;
#else
#error "the dev host needs the ELF machine number of the system it is built for"
#endif

/// The file's bytes, at most one more than the bound, so that a file that grew past it still shows as too large.
std::vector<char> readUpToBound(const std::string &path, const std::string &shownAs)
{
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw LoadError("cannot load " + shownAs + ": " +
                        (errno != 0 ? std::generic_category().message(errno) : "it cannot be read"));
    }
    std::vector<char> bytes;
    std::vector<char> chunk(std::size_t{1} << 20);
    while (bytes.size() <= kLargestLibrary && in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + in.gcount());
    }
    return bytes;
}

}  // namespace

void checkLibrarySize(std::uintmax_t size, const std::string &shownAs)
{
    if (size > kLargestLibrary) {
        throw LoadError("cannot load " + shownAs + ": it is " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(kLargestLibrary / 1024 / 1024) + " MiB a plugin library may take");
    }
}

void checkLibraryFile(const std::string &path, const std::string &shownAs)
{
    const ElfFile file(readUpToBound(path, shownAs));
    checkLibrarySize(file.size(), shownAs);
    if (!file.isElf()) {
        throw LoadError("cannot load " + shownAs + ": invalid ELF header: it is no shared library");
    }
    if (file.machine() != kHostMachine) {
        throw LoadError("cannot load " + shownAs + ": it is built for " + ElfFile::machineName(file.machine()) +
                        ", this dev host runs on " + ElfFile::machineName(kHostMachine));
    }
    if (!file.is64BitLittleEndian()) {
        throw LoadError("cannot load " + shownAs + ": it is no 64-bit little-endian ELF file, as this dev host's " +
                        ElfFile::machineName(kHostMachine) + " loads");
    }
    if (const auto part = file.partPastEnd()) {
        throw LoadError("cannot load " + shownAs + ": the file ends at byte " + std::to_string(file.size()) +
                        ", before the end of its " + *part + ": it is truncated or damaged");
    }
    try {
        checkSymbolTables(file);
        checkSameRuntime(file, shownAs);
    }
    catch (const std::invalid_argument &damage) {
        throw LoadError("cannot load " + shownAs + ": " + damage.what() + ": it is damaged");
    }
}

void checkDllFile(const std::string &path, const std::string &shownAs)
{
    // A file it cannot open, Windows' loader names with its own reason.
    if (!std::ifstream(path, std::ios::binary)) {
        return;
    }
    const auto bytes = readUpToBound(path, shownAs);
    checkLibrarySize(bytes.size(), shownAs);
    checkSameRuntime(PeFile(bytes), shownAs);
}

}  // namespace devhost
