#include "loader/library_runtime.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "loader/load_error.h"
#include "loader/released_host.h"
#include "text/ascii_lowercase.h"

namespace devhost {

namespace {

/// The libraries of each run-time a library may need: libstdc++'s, and libc++'s with its ABI library.
constexpr std::string_view kLibStdCxxLibrary = "libstdc++.so";
constexpr std::string_view kLibCxxLibraries[] = {"libc++.so", "libc++abi.so"};
/// The versions of libstdc++'s symbols.
constexpr std::string_view kLibStdCxxVersions[] = {"GLIBCXX_", "CXXABI_"};
/// Names a library holds that carries a run-time inside it: libstdc++'s namespaces std::__cxx11 and __gnu_cxx,
/// libc++'s inline namespaces std::__1 and std::__2, as its type names spell them.
constexpr std::string_view kLibStdCxxInside[] = {"St7__cxx11", "N9__gnu_cxx"};
constexpr std::string_view kLibCxxInside[] = {"St3__1", "St3__2"};

/// The DLLs of each run-time a DLL may import, in lowercase: Windows names files in any case.
constexpr std::string_view kMsvcDlls[] = {"msvcp", "vcruntime"};
constexpr std::string_view kLibStdCxxDll = "libstdc++-";
constexpr std::string_view kLibCxxDll = "libc++.dll";
/// How much of an imported DLL's name is compared: more than any name above, so that a longer one equals none.
constexpr std::size_t kComparedLength = 16;

bool startsWithAny(std::string_view text, const auto &starts)
{
    return std::any_of(std::begin(starts), std::end(starts),
                       [&](std::string_view start) { return text.starts_with(start); });
}

bool holdsAny(const ElfFile &file, const auto &names)
{
    return std::any_of(std::begin(names), std::end(names), [&](std::string_view name) { return file.holds(name); });
}

std::string runtimeName(CxxRuntime runtime)
{
    switch (runtime) {
    case CxxRuntime::LibStdCxx:
        return "libstdc++ (GCC's C++ run-time)";
    case CxxRuntime::LibCxx:
        return "libc++ (LLVM's C++ run-time, as a server build links it in)";
    case CxxRuntime::Msvc:
        return "MSVC's C++ run-time (msvcp140.dll, vcruntime140.dll, as a Windows server build uses it)";
    case CxxRuntime::Unknown:
        break;
    }
    return "no known C++ run-time";
}

/// The dev host built beside a server build (build/server-0.11/endstone-api-0.11/x.so gives
/// build/server-0.11/devhost/devhost), or every server build's of that system ("" for Linux, "-windows").
std::string serverHostFor(const std::string &library, const std::string &system, const std::string &program)
{
    for (auto folder = std::filesystem::path(library).parent_path(); !folder.empty() && folder != folder.parent_path();
         folder = folder.parent_path()) {
        if (folder.filename().string().starts_with("server-")) {
            return (folder / "devhost" / program).string();
        }
    }
    const auto host = [&](const char *api) {
        return "build/server-" + std::string(api) + system + "/devhost/" + program;
    };
    // The next API has a Linux server build only.
    const auto hosts = system.empty() ? host("0.10") + ", " + host("0.11") + " or " + host("0.12")
                                      : host("0.10") + " or " + host("0.11");
    return hosts + ", the one of the server API it was built for (a release carries each, as " +
           releasedHostName("<API>", system.empty() ? "linux" : "windows") + ")";
}

/// Throws LoadError, naming both run-times and the dev host to use, unless the library's is this host's.
void refuseOtherRuntime(CxxRuntime library, const std::string &shownAs)
{
    const auto host = hostRuntime();
    if (library == host) {
        return;
    }
    std::string instead;
    switch (library) {
    case CxxRuntime::LibCxx:
#ifdef _WIN32
        instead = "a dev host built with libc++, as the Linux server builds' are; no Windows build of it is";
#else
        instead = serverHostFor(shownAs, "", "devhost");
#endif
        break;
    case CxxRuntime::Msvc:
        instead = serverHostFor(shownAs, "-windows", "devhost.exe");
        break;
    default:
        instead = "a dev host built with libstdc++, such as build/release/devhost/devhost or "
                  "build/debug/devhost/devhost";
    }
    throw LoadError("cannot load " + shownAs + ": it was built with " + runtimeName(library) + ", this dev host with " +
                    runtimeName(host) + ", and the two cannot share a string; load it with " + instead);
}

}  // namespace

CxxRuntime hostRuntime()
{
#if defined(_LIBCPP_VERSION)
    return CxxRuntime::LibCxx;
#elif defined(__GLIBCXX__)
    return CxxRuntime::LibStdCxx;
#elif defined(_MSVC_STL_VERSION)
    return CxxRuntime::Msvc;
#else
    return CxxRuntime::Unknown;
#endif
}

CxxRuntime libraryRuntime(const ElfFile &file)
{
    const auto needs = file.dynamicNeeds();
    const auto needsLibStdCxx =
        std::any_of(needs.libraries.begin(), needs.libraries.end(),
                    [](std::string_view library) { return library.starts_with(kLibStdCxxLibrary); }) ||
        std::any_of(needs.versions.begin(), needs.versions.end(), [](const ElfFile::DynamicNeeds::Version &need) {
            return need.library.starts_with(kLibStdCxxLibrary) || startsWithAny(need.version, kLibStdCxxVersions);
        });
    if (needsLibStdCxx) {
        return CxxRuntime::LibStdCxx;
    }
    if (std::any_of(needs.libraries.begin(), needs.libraries.end(),
                    [](std::string_view library) { return startsWithAny(library, kLibCxxLibraries); })) {
        return CxxRuntime::LibCxx;
    }
    // Needing neither, it carries its run-time inside or has none; what the run-time's own names spell tells.
    // libc++'s come first: a server build carries them, whatever its texts name, and libstdc++'s names are words
    // a plugin's texts may hold, as in a message about GCC builds.
    if (holdsAny(file, kLibCxxInside)) {
        return CxxRuntime::LibCxx;
    }
    if (holdsAny(file, kLibStdCxxInside)) {
        return CxxRuntime::LibStdCxx;
    }
    return CxxRuntime::Unknown;
}

CxxRuntime dllRuntime(const PeFile &file)
{
    for (const auto name : file.importedLibraries().value_or(std::vector<std::string_view>{})) {
        const auto lower = asciiLowercase(name.substr(0, kComparedLength));
        if (startsWithAny(lower, kMsvcDlls)) {
            return CxxRuntime::Msvc;
        }
        if (lower.starts_with(kLibStdCxxDll)) {
            return CxxRuntime::LibStdCxx;
        }
        if (lower == kLibCxxDll) {
            return CxxRuntime::LibCxx;
        }
    }
    return CxxRuntime::Unknown;
}

void checkSameRuntime(const ElfFile &file, const std::string &shownAs)
{
    const auto library = libraryRuntime(file);
    if (library == CxxRuntime::Unknown) {
        throw LoadError("cannot load " + shownAs + ": it uses no C++ run-time the dev host knows, neither " +
                        runtimeName(CxxRuntime::LibStdCxx) + " nor " + runtimeName(CxxRuntime::LibCxx) +
                        ", so it is no plugin built for it");
    }
    refuseOtherRuntime(library, shownAs);
}

void checkSameRuntime(const PeFile &file, const std::string &shownAs)
{
    if (const auto library = dllRuntime(file); library != CxxRuntime::Unknown) {
        refuseOtherRuntime(library, shownAs);
    }
}

}  // namespace devhost
