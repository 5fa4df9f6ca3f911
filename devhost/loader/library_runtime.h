#pragma once

#include <string>

/// The C++ standard library a program or plugin library was built with. Two of them cannot share a std::string
/// or an exception, so a plugin built with one crashes a host built with the other before any check can speak.
enum class CxxRuntime {
    /// No C++ run-time found: a file that is no ELF library, or one that uses none.
    Unknown,
    /// GCC's libstdc++, as the dev host's own builds use it.
    LibStdCxx,
    /// LLVM's libc++, as a server build links it in.
    LibCxx,
};

/// The run-time this dev host was built with.
[[nodiscard]] CxxRuntime hostRuntime();

/// The run-time a library was built with, read from its file without loading it: libstdc++ from the libraries
/// it needs, libc++ from those or from its symbol names, which a library that links libc++ in still holds.
[[nodiscard]] CxxRuntime libraryRuntime(const std::string &path);

/// Throws LoadError naming both run-times and the dev host to use instead when the library at path was built
/// with another run-time than this host. shownAs is the path the user gave.
void checkSameRuntime(const std::string &path, const std::string &shownAs);
