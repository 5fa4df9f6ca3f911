# Every third-party package the project uses: for server builds, the framework's SDK and what it needs, fetched
# at the releases cmake/versions.cmake pins; for the rest, Debian's packages.

# Server builds take the framework's SDK from its repository at a release tag, as the framework's own plugins
# do, or at the commit an API without a release is pinned at; without an API version, the project builds against
# our stand-in in sdk/.
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")
set(TAVRIN_ENDSTONE_API "" CACHE STRING "Framework API version to build for servers of (${TAVRIN_ENDSTONE_APIS}); empty: our stand-in")
if(TAVRIN_ENDSTONE_API)
    if(NOT TAVRIN_ENDSTONE_API IN_LIST TAVRIN_ENDSTONE_APIS)
        message(FATAL_ERROR "No server build for API ${TAVRIN_ENDSTONE_API}; there are ${TAVRIN_ENDSTONE_APIS}")
    endif()
    set(TAVRIN_ENDSTONE_VERSION ${TAVRIN_ENDSTONE_RELEASE_${TAVRIN_ENDSTONE_API}})
    include(FetchContent)
    # A shallow clone takes a tag only; a commit comes with the history that leads to it.
    if(DEFINED TAVRIN_ENDSTONE_COMMIT_${TAVRIN_ENDSTONE_API})
        set(endstone_ref GIT_TAG ${TAVRIN_ENDSTONE_COMMIT_${TAVRIN_ENDSTONE_API}} GIT_SHALLOW FALSE)
    else()
        set(endstone_ref GIT_TAG v${TAVRIN_ENDSTONE_VERSION} GIT_SHALLOW TRUE)
    endif()
    FetchContent_Declare(endstone
        GIT_REPOSITORY https://github.com/${TAVRIN_ENDSTONE_REPOSITORY}.git
        ${endstone_ref}
        # Its headers are not held to our warnings.
        SYSTEM
    )
    foreach(name IN LISTS TAVRIN_ENDSTONE_FETCHES_${TAVRIN_ENDSTONE_API})
        FetchContent_Declare(${name}
            GIT_REPOSITORY https://github.com/${TAVRIN_${name}_REPOSITORY}.git
            GIT_TAG ${TAVRIN_${name}_TAG}
            GIT_SHALLOW TRUE
            SYSTEM
        )
    endforeach()
    # The version the framework names, where Debian has 3.11.2 and Windows has none: all a Windows build then
    # needs is Visual Studio, CMake and Ninja.
    FetchContent_Declare(json
        URL ${TAVRIN_json_URL}
        URL_HASH SHA256=${TAVRIN_json_SHA256}
        DOWNLOAD_EXTRACT_TIMESTAMP TRUE
        SYSTEM
    )
    FetchContent_MakeAvailable(endstone json)
else()
    # Only the stand-in's description record uses it, header-only.
    find_package(fmt 9 REQUIRED)
    find_package(nlohmann_json 3.11 REQUIRED)
endif()
if(TAVRIN_BUILD_TESTS)
    find_package(GTest REQUIRED)
endif()
if(TAVRIN_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()
# Line editing for the dev host's console; without it the console reads plain lines. Cross builds and builds
# against a sysroot (which holds the C library only) leave it out, and ICU with it.
if(TAVRIN_BUILD_DEVHOST AND NOT CMAKE_CROSSCOMPILING AND NOT CMAKE_SYSROOT)
    find_package(PkgConfig)
    if(PkgConfig_FOUND)
        pkg_check_modules(LIBEDIT IMPORTED_TARGET libedit)
        # Unicode's confusables (ICU's spoof checker), which tell the dev host's player names that look alike; the
        # tests expect them.
        if(TAVRIN_BUILD_TESTS)
            pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)
        else()
            pkg_check_modules(ICU IMPORTED_TARGET icu-i18n icu-uc)
        endif()
    endif()
endif()
# The dev host's web front end: Boost.Beast on Boost.Asio, header-only, from Debian. Builds whose standard library
# Boost 1.74 does not build with (libc++ 19 has no std::result_of), cross builds and Windows (the front end uses
# POSIX calls) leave the web front end out.
if(TAVRIN_BUILD_DEVHOST AND NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
    find_package(Boost 1.74 CONFIG QUIET)
    if(Boost_FOUND)
        find_package(Threads REQUIRED)
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_LIBRARIES Boost::headers Threads::Threads)
        check_cxx_source_compiles("#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
int main() {
    boost::asio::io_context network;
    boost::beast::websocket::stream<boost::beast::tcp_stream> socket(network);
    boost::beast::http::request_parser<boost::beast::http::string_body> parser;
    return network.run() == 0 ? 0 : 1;
}" DEVHOST_WEB_BUILDS)
        unset(CMAKE_REQUIRED_LIBRARIES)
    endif()
endif()
