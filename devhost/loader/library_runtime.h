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

/// The run-time a library was built with, read from its file without loading it: from the names it holds of the
/// run-time's own, whether it needs the run-time's library (libstdc++.so.6 and its GLIBCXX_ and CXXABI_ versions)
/// or carries the run-time inside it (libstdc++'s std::__cxx11 and __gnu_cxx, libc++'s std::__1), stripped or not.
/// A library naming both is taken as libstdc++'s, whose library it needs.
[[nodiscard]] CxxRuntime libraryRuntime(const ElfFile &file);

/// Throws LoadError when the library was built with another run-time than this host, naming both run-times and
/// the dev host to use instead, or with none it knows. shownAs is the path the user gave.
void checkSameRuntime(const ElfFile &file, const std::string &shownAs);

}  // namespace devhost
