#pragma once

#include <string>

#include "loader/elf_file.h"
#include "loader/pe_file.h"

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
    /// Microsoft's C++ run-time (msvcp140.dll, vcruntime140.dll), as a Windows server build uses it.
    Msvc,
};

/// The run-time this dev host was built with.
[[nodiscard]] CxxRuntime hostRuntime();

/// The run-time a library was built with, read from its file without loading it. Its dynamic section tells which
/// run-time's library it needs (libstdc++.so.6 and its GLIBCXX_ and CXXABI_ versions, or libc++.so.1 and
/// libc++abi.so.1), whatever texts the library holds; one that needs neither carries the run-time inside it, and
/// the names that run-time gives its types tell which (libstdc++'s std::__cxx11 and __gnu_cxx, libc++'s std::__1),
/// stripped or not. A library needing both is taken as libstdc++'s; one holding the names of both as libc++'s, as a
/// server build carries libc++'s and its texts may name libstdc++'s. Throws std::invalid_argument for a damaged
/// dynamic section (ElfFile::dynamicNeeds).
[[nodiscard]] CxxRuntime libraryRuntime(const ElfFile &file);

/// The run-time a DLL was built with, from the DLLs its import table names: MSVC's (msvcp*.dll, vcruntime*.dll),
/// libstdc++'s (libstdc++-6.dll) or libc++'s (libc++.dll). Unknown for one that imports none of them, carrying its
/// run-time inside as this project's mingw builds do, or using none, and for one whose import table cannot be read,
/// which Windows' loader judges.
[[nodiscard]] CxxRuntime dllRuntime(const PeFile &file);

/// Throws LoadError when the library was built with another run-time than this host, naming both run-times and
/// the dev host to use instead, or with none it knows. shownAs is the path the user gave.
void checkSameRuntime(const ElfFile &file, const std::string &shownAs);
/// Throws LoadError when the DLL was built with another run-time than this host, as checkSameRuntime does; one
/// whose run-time is not known is left to Windows' loader.
void checkSameRuntime(const PeFile &file, const std::string &shownAs);

}  // namespace devhost
