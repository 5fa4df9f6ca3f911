# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model): the plugin and the dev host as
# Windows programs, to check and run them there. The DLL a real server loads comes from MSVC instead.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)

# Libraries and headers come from the mingw-w64 tree only, never from the Linux system.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Except the two header-only packages, whose configs Debian ships in the Linux tree only.
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "nlohmann_json's config (header-only)")
set(fmt_DIR /usr/lib/x86_64-linux-gnu/cmake/fmt CACHE PATH "fmt's config (used header-only)")

# Their configs name /usr/include, which as -isystem would put glibc's C headers ahead of mingw-w64's. Searched
# after every mingw-w64 folder instead, it becomes one of the compiler's own folders, and CMake then leaves it
# off the command line.
set(CMAKE_CXX_FLAGS_INIT "-idirafter /usr/include")

# Programs built here carry their C++ and thread run-times, so they start under wine or on a bare Windows
# without the mingw-w64 DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# What ships is stripped of its symbol tables.
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT -s)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)

# pkg-config sees only packages built for the target, so the Linux libedit is not picked up.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${mingw_triple}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

