# Every third-party package the project uses: the framework's SDK, and the rest from Debian.

# Server builds take the framework's SDK from its repository at a release tag, as the framework's own plugins
# do; without a version, the project builds against our stand-in in sdk/.
set(TAVRIN_ENDSTONE_VERSION "" CACHE STRING "Endstone release to build against, e.g. 0.11.6; empty: our stand-in")
if(TAVRIN_ENDSTONE_VERSION)
    include(FetchContent)
    FetchContent_Declare(endstone
        GIT_REPOSITORY https://github.com/EndstoneMC/endstone.git
        GIT_TAG v${TAVRIN_ENDSTONE_VERSION}
        GIT_SHALLOW TRUE
        # Its headers are not held to our warnings.
        SYSTEM
    )
    FetchContent_MakeAvailable(endstone)
else()
    # Only the stand-in's description record uses it, header-only.
    find_package(fmt 9 REQUIRED)
endif()
find_package(nlohmann_json 3.11 REQUIRED)
if(TAVRIN_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TAVRIN_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
# Line editing for the dev host's console; without it the console reads plain lines.
if(TAVRIN_BUILD_DEVHOST AND NOT CMAKE_CROSSCOMPILING)
    find_package(PkgConfig)
    if(PkgConfig_FOUND)
        pkg_check_modules(LIBEDIT IMPORTED_TARGET libedit)
    endif()
endif()
# The dev host's web front end: Debian's cpp-httplib, a library built for GCC's standard library. Builds that cannot
# link it (libc++, cross builds) leave the web front end out.
if(TAVRIN_BUILD_DEVHOST AND NOT CMAKE_CROSSCOMPILING AND PkgConfig_FOUND)
    pkg_check_modules(CPP_HTTPLIB IMPORTED_TARGET cpp-httplib)
    if(CPP_HTTPLIB_FOUND)
        find_package(Threads REQUIRED)
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_LIBRARIES PkgConfig::CPP_HTTPLIB Threads::Threads)
        # Linked only if the standard library's types match: the functions named take std::string and std::function.
        check_cxx_source_compiles("#include <httplib.h>
int main() {
    httplib::Server server;
    server.Get(\"/\", [](const httplib::Request &, httplib::Response &) {});
    return server.bind_to_any_port(\"127.0.0.1\") < 0 ? 1 : 0;
}" DEVHOST_HTTPLIB_LINKS)
        unset(CMAKE_REQUIRED_LIBRARIES)
    endif()
endif()
