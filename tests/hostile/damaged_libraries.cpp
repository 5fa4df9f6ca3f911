// Writes library files damaged as no linker writes them into FOLDER, and prints each one's path and the text its
// refusal must hold, a tab between them, a line each: names that repeat one huge string, and the plugin library
// (and one with a System V hash table) with a table of its dynamic section pointed past its segments, or its
// dynamic section made read-only; and the plugin library with what only the system's loader reads damaged (version
// definitions, relocations) and a library that touches its thread-local storage as it loads with that
// storage made huge (none for "-"), which the loader crashes or stops on.
// Usage: damaged_libraries FOLDER LIBRARY SYSV_HASH_LIBRARY THREAD_LOCAL_LIBRARY
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The ELF fields written or patched here, at their offsets in the format (64-bit files).
constexpr std::uint64_t kProgramTable = 0x40;
constexpr std::uint64_t kProgramEntrySize = 56;
constexpr std::uint64_t kEntryPoint = 0x18;
constexpr std::uint64_t kDynamicEntrySize = 16;
constexpr std::uint64_t kLoad = 1;
constexpr std::uint64_t kDynamic = 2;
constexpr std::uint64_t kThreadLocal = 7;
constexpr std::uint64_t kSegmentMemorySize = 0x28;
constexpr std::uint64_t kWritable = 2;
constexpr std::uint64_t kReadable = 4;
constexpr std::uint64_t kPage = 0x1000;
constexpr std::uint64_t kNeeded = 1;
constexpr std::uint64_t kSysvHash = 4;
constexpr std::uint64_t kStringTable = 5;
constexpr std::uint64_t kSymbolTable = 6;
constexpr std::uint64_t kStringTableSize = 10;
constexpr std::uint64_t kRelocations = 7;
constexpr std::uint64_t kRelocationEntrySize = 9;
constexpr std::uint64_t kPltRelocationKind = 20;
constexpr std::uint64_t kRel = 17;
constexpr std::uint64_t kRelativeCount = 0x6ffffff9;
constexpr std::uint64_t kVersionDefinitions = 0x6ffffffc;
constexpr std::uint64_t kGnuHash = 0x6ffffef5;
constexpr std::uint64_t kVersionNeeds = 0x6ffffffe;
constexpr std::uint64_t kVersionNeedCount = 0x6fffffff;
/// The names repeated: 4 MiB of one letter, then as many entries naming it as a loader would take in a list.
constexpr std::size_t kHugeName = std::size_t{4} << 20;
constexpr std::uint64_t kRepeats = 4096;

/// A file's bytes, read and written as little-endian fields.
struct Bytes {
    std::string text;

    [[nodiscard]] std::uint64_t get(std::uint64_t at, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t byte = width; byte-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(text.at(at + byte));
        }
        return value;
    }
    void put(std::uint64_t at, std::uint64_t value, std::size_t width)
    {
        for (std::size_t byte = 0; byte < width; ++byte) {
            text.at(at + byte) = static_cast<char>((value >> (8 * byte)) & 0xFF);
        }
    }
    void append(std::uint64_t value, std::size_t width)
    {
        text.append(width, '\0');
        put(text.size() - width, value, width);
    }
};

/// A writable program header whose addresses are its offsets in the file.
void appendSegment(Bytes &file, std::uint64_t type, std::uint64_t offset, std::uint64_t size, std::uint64_t align)
{
    file.append(type, 4);
    file.append(kReadable | kWritable, 4);
    for (const auto value : {offset, offset, offset, size, size, align}) {
        file.append(value, 8);
    }
}

/// A library whose one PT_LOAD maps the whole file at address 0: its string table, then the dynamic section whose
/// entries are given (DT_STRTAB, DT_STRSZ and DT_NULL follow them), then `tail`.
std::string minimalLibrary(std::uint16_t machine, std::string strings, const Bytes &entries, const Bytes &tail = {})
{
    // The dynamic section after it is aligned as its entries are.
    strings.resize((strings.size() + 7) / 8 * 8, '\0');
    const std::uint64_t headers = kProgramTable + 2 * kProgramEntrySize;
    const auto dynamic = headers + strings.size();
    const auto dynamicSize = entries.text.size() + 3 * kDynamicEntrySize;
    Bytes file{"\x7f"
               "ELF\x02\x01\x01"};
    file.text.resize(kProgramTable);
    file.put(0x10, 3, 2);  // a shared object
    file.put(0x12, machine, 2);
    file.put(0x14, 1, 4);
    file.put(0x20, kProgramTable, 8);
    file.put(0x34, kProgramTable, 2);
    file.put(0x36, kProgramEntrySize, 2);
    file.put(0x38, 2, 2);
    const auto total = dynamic + dynamicSize + tail.text.size();
    appendSegment(file, kLoad, 0, total, kPage);
    appendSegment(file, kDynamic, dynamic, dynamicSize, 8);
    file.text += strings + entries.text;
    for (const auto &[tag, value] :
         {std::pair{kStringTable, headers}, {kStringTableSize, strings.size()}, {std::uint64_t{0}, 0UL}}) {
        file.append(tag, 8);
        file.append(value, 8);
    }
    return file.text + tail.text;
}

/// Where the file's dynamic section places its table of this tag, as a file offset.
struct Library : Bytes {
    [[nodiscard]] std::uint64_t programHeader(std::uint64_t type) const
    {
        for (std::uint64_t index = 0; index < get(0x38, 2); ++index) {
            const auto header = get(0x20, 8) + index * get(0x36, 2);
            if (get(header, 4) == type) {
                return header;
            }
        }
        throw std::runtime_error("no program header of type " + std::to_string(type));
    }
    /// The file offset of the value of the dynamic section's entry of this tag.
    [[nodiscard]] std::uint64_t dynamicValue(std::uint64_t tag) const
    {
        for (auto entry = get(programHeader(kDynamic) + 0x08, 8); get(entry, 8) != 0; entry += kDynamicEntrySize) {
            if (get(entry, 8) == tag) {
                return entry + 8;
            }
        }
        throw std::runtime_error("no dynamic entry of tag " + std::to_string(tag));
    }
    /// The library without its dynamic entry of this tag: the entries after it move up, a DT_NULL fills the end.
    [[nodiscard]] Library without(std::uint64_t tag) const
    {
        Library copy = *this;
        const auto entry = dynamicValue(tag) - 8;
        auto last = entry;
        while (get(last, 8) != 0) {
            last += kDynamicEntrySize;
        }
        copy.text.erase(entry, kDynamicEntrySize);
        copy.text.insert(last, kDynamicEntrySize, '\0');
        return copy;
    }
    /// The file offset of the table the entry of this tag points at (its address, through the first PT_LOAD that
    /// holds it).
    [[nodiscard]] std::uint64_t table(std::uint64_t tag) const
    {
        const auto address = get(dynamicValue(tag), 8);
        for (std::uint64_t index = 0; index < get(0x38, 2); ++index) {
            const auto header = get(0x20, 8) + index * get(0x36, 2);
            const auto start = get(header + 0x10, 8);
            if (get(header, 4) == kLoad && address >= start && address - start < get(header + 0x20, 8)) {
                return get(header + 0x08, 8) + address - start;
            }
        }
        throw std::runtime_error("no segment holds the table of tag " + std::to_string(tag));
    }
    /// The PT_LOAD whose addresses hold the dynamic section.
    [[nodiscard]] std::uint64_t dynamicLoad() const
    {
        const auto address = get(programHeader(kDynamic) + 0x10, 8);
        for (std::uint64_t index = 0; index < get(0x38, 2); ++index) {
            const auto header = get(0x20, 8) + index * get(0x36, 2);
            const auto start = get(header + 0x10, 8);
            if (get(header, 4) == kLoad && address >= start && address - start < get(header + 0x28, 8)) {
                return header;
            }
        }
        throw std::runtime_error("no segment holds the dynamic section");
    }
};

std::string read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// 4096 DT_NEEDED entries, each naming the same 4 MiB string.
std::string neededFlood(std::uint16_t machine)
{
    Bytes entries;
    for (std::uint64_t index = 0; index < kRepeats; ++index) {
        entries.append(kNeeded, 8);
        entries.append(1, 8);
    }
    return minimalLibrary(machine, '\0' + std::string(kHugeName, 'a') + '\0', entries);
}

/// One version need of libc.so.6 with 4096 entries, each naming the same 4 MiB string as the version needed.
std::string versionFlood(std::uint16_t machine)
{
    const std::string strings = '\0' + std::string("libc.so.6") + '\0' + std::string(kHugeName, 'a') + '\0';
    const std::uint64_t headers = kProgramTable + 2 * kProgramEntrySize;
    const std::uint64_t dynamicSize = 6 * kDynamicEntrySize;
    const auto alignedStrings = (strings.size() + 7) / 8 * 8;
    Bytes entries;
    for (const auto &[tag, value] : {std::pair{kNeeded, std::uint64_t{1}},
                                     {kVersionNeeds, headers + alignedStrings + dynamicSize},
                                     {kVersionNeedCount, 1}}) {
        entries.append(tag, 8);
        entries.append(value, 8);
    }
    Bytes needs;
    for (const auto &[value, width] : {std::pair{1UL, 2}, {kRepeats, 2}, {1UL, 4}, {16UL, 4}, {0UL, 4}}) {
        needs.append(value, width);
    }
    for (std::uint64_t index = 0; index < kRepeats; ++index) {
        for (const auto &[value, width] :
             {std::pair{0UL, 4}, {0UL, 2}, {index + 2, 2}, {11UL, 4}, {index + 1 < kRepeats ? 16UL : 0UL, 4}}) {
            needs.append(value, width);
        }
    }
    return minimalLibrary(machine, strings, entries, needs);
}

/// Writes a file of these bytes as FOLDER/name and prints its line.
void write(const std::string &folder, const std::string &name, const std::string &bytes, const std::string &text)
{
    const auto path = folder + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    std::cout << path << '\t' << text << '\n';
}

/// The library with a field of its changed, as `name`.
void writePatched(const std::string &folder, const std::string &name, Library library, std::uint64_t at,
                  std::uint64_t value, std::size_t width, const std::string &text)
{
    library.put(at, value, width);
    write(folder, name, library.text, text);
}

/// The library with what the dev host leaves to the system's loader damaged. Its DT_RELACOUNT, a mere hint, makes
/// way for a DT_VERDEF.
void writeLoaderDamages(const std::string &folder, const Library &library, const std::optional<Library> &threadLocal)
{
    const std::string crashed = "the system's loader crashed on it (SIGSEGV)";
    const std::string inconsistent = "the system's loader stopped on it: \"Inconsistency detected by ld.so: ";
    const auto relativeCount = library.dynamicValue(kRelativeCount);
    Library verdefFar = library;
    verdefFar.put(relativeCount - 8, kVersionDefinitions, 8);
    writePatched(folder, "verdef_outside.so", verdefFar, relativeCount, 1UL << 40, 8, crashed);
    // A version definition over the ELF header's bytes 8 on, its vd_next where the header's entry point lies.
    Library verdefNext = verdefFar;
    verdefNext.put(relativeCount, 8, 8);
    writePatched(folder, "verdef_next_far.so", verdefNext, kEntryPoint, 1UL << 31, 4, crashed);
    if (threadLocal) {
        writePatched(folder, "tls_huge.so", *threadLocal, threadLocal->programHeader(kThreadLocal) + kSegmentMemorySize,
                     1UL << 40, 8, "cannot allocate memory for thread-local data");
    }
    write(folder, "relaent_removed.so", library.without(kRelocationEntrySize).text, crashed);
    writePatched(folder, "relocation_far.so", library, library.table(kRelocations), 1UL << 44, 8, crashed);
    writePatched(folder, "relaent_8.so", library, library.dynamicValue(kRelocationEntrySize), 8, 8, inconsistent);
    writePatched(folder, "pltrel_rel.so", library, library.dynamicValue(kPltRelocationKind), kRel, 8, inconsistent);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::cerr << "usage: damaged_libraries FOLDER LIBRARY SYSV_HASH_LIBRARY THREAD_LOCAL_LIBRARY\n";
        return 2;
    }
    const std::string folder = argv[1];
    const Library library{read(argv[2])};
    const Library sysv{read(argv[3])};
    const auto machine = static_cast<std::uint16_t>(library.get(0x12, 2));
    write(folder, "needed_flood.so", neededFlood(machine), "a needed library's name is 4194304 bytes long");
    write(folder, "version_flood.so", versionFlood(machine), "a needed version's name is 4194304 bytes long");
    const auto gnuHash = library.table(kGnuHash);
    writePatched(folder, "gnu_hash_buckets.so", library, gnuHash, 1UL << 31, 4,
                 "its GNU hash table (DT_GNU_HASH) reaches outside the file's segments");
    writePatched(folder, "gnu_hash_bloom.so", library, gnuHash + 8, 1UL << 31, 4,
                 "its GNU hash table (DT_GNU_HASH) reaches outside the file's segments");
    writePatched(folder, "gnu_hash_bloom_uneven.so", library, gnuHash + 8, 3, 4,
                 "its GNU hash table's bloom filter has 3 words, not a power of two");
    writePatched(folder, "symbol_table_far.so", library, library.dynamicValue(kSymbolTable), 1UL << 40, 8,
                 "its symbol table (DT_SYMTAB) reaches outside the file's segments");
    writePatched(folder, "sysv_hash_buckets.so", sysv, sysv.table(kSysvHash), 1UL << 31, 4,
                 "its hash table (DT_HASH) reaches outside the file's segments");
    writePatched(folder, "dynamic_read_only.so", library, library.dynamicLoad() + 4, kReadable, 4,
                 "its dynamic section lies in no writable segment");
    const std::string threadLocal = argv[4];
    writeLoaderDamages(folder, library, threadLocal == "-" ? std::nullopt : std::optional{Library{read(threadLocal)}});
    return 0;
}
