#pragma once

#include <string>

#include "loader/elf_file.h"

namespace devhost {

/// The C++ standard library a program or plugin library was built with. Two of them cannot share a std::string
/// or an exception, so a plugin built with one crashes a host built with the other before any check can speak.
enum class CxxRuntime {
    /// No C++ run-time found: a library that uses none, such as one of C functions only.
    Unknown,
    /// GCC's libstdc++, as the dev host's own builds use it.
    LibStdCxx,
    /// LLVM's libc++, as a server build links it in.
    LibCxx,
};

/// The run-time this dev host was built with.
[[nodiscard]] CxxRuntime hostRuntime();

/// The run-time a library was built with, read from its file without loading it. Its dynamic section tells which
/// run-time's library it needs (libstdc++.so.6 and its GLIBCXX_ and CXXABI_ versions, or libc++.so.1 and
/// libc++abi.so.1), whatever texts the library holds; one that needs neither carries the run-time inside it, and
/// the names that run-time gives its types tell which (libstdc++'s std::__cxx11 and __gnu_cxx, libc++'s std::__1),
/// stripped or not. A library needing both, or carrying both, is taken as libstdc++'s. Throws std::invalid_argument
/// for a damaged dynamic section (ElfFile::dynamicNeeds).
[[nodiscard]] CxxRuntime libraryRuntime(const ElfFile &file);

/// Throws LoadError when the library was built with another run-time than this host, naming both run-times and
/// the dev host to use instead, or with none it knows. shownAs is the path the user gave.
void checkSameRuntime(const ElfFile &file, const std::string &shownAs);

}  // namespace devhost
