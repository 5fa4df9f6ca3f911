# Included by the server builds' toolchain files: a server build is for one framework API, given on the command
# line, which the compiler checks CMake makes are told too.
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")
if(NOT TAVRIN_ENDSTONE_API IN_LIST TAVRIN_ENDSTONE_APIS)
    list(JOIN TAVRIN_ENDSTONE_APIS ", " apis)
    message(FATAL_ERROR "A server build is for one framework API (${apis}), given as "
        "-DTAVRIN_ENDSTONE_API=<api> with -B build/server-<api> (build/server-<api>-windows on Windows); "
        "scripts/server-build.sh <api> gives both on Linux")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAVRIN_ENDSTONE_API)
