# Toolchain of the Linux server builds: Clang 19 with libc++ (from the build machine's LLVM), linked against
# Debian 11's C library in build/sysroot-debian11, which scripts/debian11-sysroot.sh makes when it is not there
# yet. What links against it needs no glibc newer than 2.31, the oldest the framework's releases support.
# Programs (the dev host) carry their C++ run-time and run on the sysroot's own dynamic loader and C library.
include("${CMAKE_CURRENT_LIST_DIR}/server_api.cmake")
get_filename_component(TAVRIN_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/sysroot-debian11" ABSOLUTE)
if(NOT EXISTS "${TAVRIN_SYSROOT}/.complete")
    execute_process(COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/debian11-sysroot.sh" "${TAVRIN_SYSROOT}"
        RESULT_VARIABLE sysroot_result)
    if(NOT sysroot_result EQUAL 0)
        message(FATAL_ERROR "No Debian 11 sysroot in ${TAVRIN_SYSROOT}: scripts/debian11-sysroot.sh failed")
    endif()
endif()
set(CMAKE_SYSROOT "${TAVRIN_SYSROOT}")

# Under a sysroot the compiler no longer looks beside itself for libc++'s libraries; its headers it still finds.
find_program(TAVRIN_CLANG NAMES "${CMAKE_CXX_COMPILER}" clang++-19 REQUIRED NO_CACHE)
get_filename_component(TAVRIN_CLANG "${TAVRIN_CLANG}" REALPATH)
get_filename_component(TAVRIN_LIBCXX_DIR "${TAVRIN_CLANG}/../../lib" ABSOLUTE)

set(CMAKE_CXX_FLAGS_INIT "-stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++ -L${TAVRIN_LIBCXX_DIR}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${CMAKE_SHARED_LINKER_FLAGS_INIT}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${CMAKE_SHARED_LINKER_FLAGS_INIT} -static-libstdc++ -static-libgcc \
-Wl,--dynamic-linker=${TAVRIN_SYSROOT}/lib64/ld-linux-x86-64.so.2 \
-Wl,-rpath,${TAVRIN_SYSROOT}/lib/x86_64-linux-gnu")
