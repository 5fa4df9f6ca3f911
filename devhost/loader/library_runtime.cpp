#include "loader/library_runtime.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "loader/load_error.h"

namespace devhost {

namespace {

/// Names only a library built with libstdc++ holds: its library, its symbol versions, its namespaces.
constexpr std::string_view kLibStdCxxNames[] = {"libstdc++.so", "GLIBCXX_", "CXXABI_1.", "St7__cxx11", "N9__gnu_cxx"};
/// Names only a library built with libc++ holds: its library, its inline namespaces std::__1 and std::__2.
constexpr std::string_view kLibCxxNames[] = {"libc++.so", "St3__1", "St3__2"};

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
    case CxxRuntime::Unknown:
        break;
    }
    return "no known C++ run-time";
}

/// The dev host built beside a server build (build/server-0.11/endstone-api-0.11/x.so gives
/// build/server-0.11/devhost/devhost), or every server build's.
std::string serverHostFor(const std::string &library)
{
    for (auto folder = std::filesystem::path(library).parent_path(); !folder.empty() && folder != folder.parent_path();
         folder = folder.parent_path()) {
        if (folder.filename().string().starts_with("server-")) {
            return (folder / "devhost" / "devhost").string();
        }
    }
    return "build/server-0.10/devhost/devhost, build/server-0.11/devhost/devhost or build/server-0.12/devhost/devhost, "
           "the one of the server API it was built for";
}

}  // namespace

CxxRuntime hostRuntime()
{
#if defined(_LIBCPP_VERSION)
    return CxxRuntime::LibCxx;
#elif defined(__GLIBCXX__)
    return CxxRuntime::LibStdCxx;
#else
    return CxxRuntime::Unknown;
#endif
}

CxxRuntime libraryRuntime(const ElfFile &file)
{
    if (holdsAny(file, kLibStdCxxNames)) {
        return CxxRuntime::LibStdCxx;
    }
    if (holdsAny(file, kLibCxxNames)) {
        return CxxRuntime::LibCxx;
    }
    return CxxRuntime::Unknown;
}

void checkSameRuntime(const ElfFile &file, const std::string &shownAs)
{
    const auto host = hostRuntime();
    const auto library = libraryRuntime(file);
    if (library == CxxRuntime::Unknown) {
        throw LoadError("cannot load " + shownAs + ": it uses no C++ run-time the dev host knows, neither " +
                        runtimeName(CxxRuntime::LibStdCxx) + " nor " + runtimeName(CxxRuntime::LibCxx) +
                        ", so it is no plugin built for it");
    }
    if (library == host) {
        return;
    }
    const auto instead = library == CxxRuntime::LibCxx ? serverHostFor(shownAs)
                                                       : "a dev host built with libstdc++, such as "
                                                         "build/release/devhost/devhost or build/debug/devhost/devhost";
    throw LoadError("cannot load " + shownAs + ": it was built with " + runtimeName(library) + ", this dev host with " +
                    runtimeName(host) + ", and the two cannot share a string; load it with " + instead);
}

}  // namespace devhost
