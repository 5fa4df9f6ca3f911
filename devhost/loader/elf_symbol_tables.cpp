#include "loader/elf_symbol_tables.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "loader/file_number.h"

namespace devhost {

namespace {

constexpr std::uint64_t kWord = 4;
constexpr std::uint64_t kSymbolSize = 24;
constexpr std::uint64_t kVersionSize = 2;
constexpr const char *kGnuTable = "its GNU hash table (DT_GNU_HASH)";
constexpr const char *kSysvTable = "its hash table (DT_HASH)";

/// The symbols a lookup may reach, by their index in the symbol table: from `first` to before `end`.
struct HashedSymbols {
    std::uint64_t first;
    std::uint64_t end;
};

/// The table's bytes at an address, `size` of them at least, or throws naming the table.
std::string_view tableBytes(const ElfFile &file, std::uint64_t address, std::uint64_t size, const std::string &table)
{
    const auto bytes = file.segmentBytes(address);
    if (bytes.size() < size) {
        throw std::invalid_argument(table + " reaches outside the file's segments");
    }
    return bytes;
}

std::uint64_t word(std::string_view bytes, std::uint64_t at)
{
    return *fileNumber(bytes, at, kWord);
}

/// A GNU hash table: its header, a bloom filter, the buckets, and one chain of hash words for each bucket, from the
/// bucket's first symbol to the one whose word is marked as the last (bit 0).
HashedSymbols gnuHashedSymbols(const ElfFile &file, std::uint64_t address)
{
    const auto header = tableBytes(file, address, 4 * kWord, kGnuTable);
    const auto buckets = word(header, 0);
    const auto first = word(header, kWord);
    const auto bloomWords = word(header, 2 * kWord);
    // The loader asserts this, as it finds a bloom word by masking.
    if (bloomWords == 0 || (bloomWords & (bloomWords - 1)) != 0) {
        throw std::invalid_argument("its GNU hash table's bloom filter has " + std::to_string(bloomWords) +
                                    " words, not a power of two");
    }
    const auto bucketsAt = 4 * kWord + bloomWords * 8;
    const auto chainsAt = bucketsAt + buckets * kWord;
    const auto table = tableBytes(file, address, chainsAt, kGnuTable);
    std::vector<std::uint64_t> starts;
    for (std::uint64_t bucket = 0; bucket < buckets; ++bucket) {
        if (const auto start = word(table, bucketsAt + bucket * kWord); start != 0) {
            if (start < first) {
                throw std::invalid_argument(std::string(kGnuTable) + " has a bucket at symbol " +
                                            std::to_string(start) + ", before its first, " + std::to_string(first));
            }
            starts.push_back(start);
        }
    }
    // A chain that starts inside one already read ends where that one does: each word is read once.
    std::sort(starts.begin(), starts.end());
    HashedSymbols hashed{first, first};
    for (const auto start : starts) {
        for (auto symbol = std::max(start, hashed.end); hashed.end <= start; ++symbol) {
            if (chainsAt + (symbol - first + 1) * kWord > table.size()) {
                throw std::invalid_argument(std::string(kGnuTable) + " reaches outside the file's segments");
            }
            if ((word(table, chainsAt + (symbol - first) * kWord) & 1) != 0) {
                hashed.end = symbol + 1;
            }
        }
    }
    return hashed;
}

/// A System V hash table: its bucket and chain counts, the buckets, then one chain entry for each symbol, each
/// naming the next symbol of its bucket, or 0 at the end. Every symbol it names must have a chain entry, and no
/// chain may meet another or itself, where the loader would go round for ever.
HashedSymbols sysvHashedSymbols(const ElfFile &file, std::uint64_t address)
{
    const auto header = tableBytes(file, address, 2 * kWord, kSysvTable);
    const auto buckets = word(header, 0);
    const auto chains = word(header, kWord);
    const auto table = tableBytes(file, address, (2 + buckets + chains) * kWord, kSysvTable);
    std::vector<bool> reached(chains);
    for (std::uint64_t bucket = 0; bucket < buckets; ++bucket) {
        for (auto symbol = word(table, (2 + bucket) * kWord); symbol != 0;
             symbol = word(table, (2 + buckets + symbol) * kWord)) {
            if (symbol >= chains) {
                throw std::invalid_argument(std::string(kSysvTable) + " names symbol " + std::to_string(symbol) +
                                            ", past its " + std::to_string(chains) + " chain entries");
            }
            if (reached[symbol]) {
                throw std::invalid_argument(std::string(kSysvTable) + " reaches symbol " + std::to_string(symbol) +
                                            " twice, so a lookup could go round for ever");
            }
            reached[symbol] = true;
        }
    }
    return {1, std::max<std::uint64_t>(chains, 1)};
}

}  // namespace

void checkSymbolTables(const ElfFile &file)
{
    const auto dynamic = file.dynamicSection();
    const auto gnu = dynamic.value(ElfFile::kGnuHash);
    const auto sysv = dynamic.value(ElfFile::kSysvHash);
    if (!gnu && !sysv) {
        return;
    }
    // The loader takes GNU's table when there is one.
    const auto hashed = gnu ? gnuHashedSymbols(file, *gnu) : sysvHashedSymbols(file, *sysv);
    if (hashed.end == hashed.first) {
        return;
    }
    const auto symbols = dynamic.value(ElfFile::kSymbolTable);
    if (!symbols) {
        throw std::invalid_argument("its dynamic section has a hash table but no symbol table (DT_SYMTAB)");
    }
    const auto table = tableBytes(file, *symbols, hashed.end * kSymbolSize, "its symbol table (DT_SYMTAB)");
    if (const auto versions = dynamic.value(ElfFile::kSymbolVersions)) {
        tableBytes(file, *versions, hashed.end * kVersionSize, "its symbol versions (DT_VERSYM)");
    }
    auto names = file.stringTable(dynamic);
    for (auto symbol = hashed.first; symbol < hashed.end; ++symbol) {
        if (!names || !names->text(word(table, symbol * kSymbolSize))) {
            throw std::invalid_argument("the name of symbol " + std::to_string(symbol) +
                                        " lies outside its string table");
        }
    }
}

}  // namespace devhost
