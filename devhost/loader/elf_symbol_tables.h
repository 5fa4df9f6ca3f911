#pragma once

#include "loader/elf_file.h"

namespace devhost {

/// Throws std::invalid_argument, saying what is wrong, when a table the system's loader reads to look a symbol up
/// (the hash table it uses, DT_GNU_HASH or else DT_HASH; the symbols, versions and names those reach: DT_SYMTAB,
/// DT_VERSYM, DT_STRTAB) reaches past the file's segments, or is one the loader asserts against: the loader reads
/// them unchecked, and faults or stops the program at the first lookup. For a file whose parts all lie within it
/// (ElfFile::partPastEnd). Relocations are not read.
void checkSymbolTables(const ElfFile &file);

}  // namespace devhost
