#pragma once

#include <cstdint>
#include <string>

namespace devhost {

/// The largest plugin library the dev host takes, far beyond any plugin's size: a file past it is refused before
/// it is copied or read.
constexpr std::uintmax_t kLargestLibrary = std::uintmax_t{256} * 1024 * 1024;

/// Throws LoadError naming the bound when a file of this size is larger. shownAs is the path the user gave.
void checkLibrarySize(std::uintmax_t size, const std::string &shownAs);

/// Reads the library at path whole before the system's loader maps it, and throws LoadError when it could not load
/// it or could not load it safely: a file past the bound, one that is no ELF file, one built for another machine,
/// one whose parts reach past its end (which the loader would map, and fault on when they are touched), and one
/// built with another C++ run-time than this host or none it knows (checkSameRuntime). shownAs is the path the user
/// gave.
void checkLibraryFile(const std::string &path, const std::string &shownAs);

/// Reads the DLL at path whole before Windows' loader maps it, and throws LoadError for a file past the bound and
/// one built with another C++ run-time than this host (checkSameRuntime); the rest, a file it cannot open
/// included, Windows' loader checks itself.
void checkDllFile(const std::string &path, const std::string &shownAs);

}  // namespace devhost
