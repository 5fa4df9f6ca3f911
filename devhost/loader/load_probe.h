#pragma once

#include <string>

namespace devhost {

/// How long a library may take to load in the probe before it is taken to hang (a static initialiser that loops).
constexpr int kProbeSeconds = 10;

/// Opens the library at path in a child process first, as the session will open it (DynamicLibrary, the same copy),
/// since the system's loader reads more of a file than any check made before it can cover, and some damage makes it
/// crash or end the process. The child is this program again, told by an environment variable to open the library
/// before main and report; what it writes goes no further than the refusal's words. Throws LoadError when the child
/// could not open it (its own message), crashed (the signal named), ended with the loader's words (quoted) or did not
/// finish within kProbeSeconds (killed). shownAs is the path the user gave.
void probeLoad(const std::string &path, const std::string &shownAs);

}  // namespace devhost
