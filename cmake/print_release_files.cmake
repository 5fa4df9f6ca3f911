# Prints the files a release of version VERSION carries for the framework APIs pinned at a release, one a line:
# where CI leaves it among its artifacts (one folder per artifact), then the name it is published under.
#   cmake -DVERSION=1.2.3 -P cmake/print_release_files.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")
if(NOT VERSION)
    message(FATAL_ERROR "usage: cmake -DVERSION=MAJOR.MINOR.PATCH -P cmake/print_release_files.cmake")
endif()
foreach(api IN LISTS TAVRIN_ENDSTONE_APIS)
    if(DEFINED TAVRIN_ENDSTONE_COMMIT_${api})
        continue()
    endif()
    set(plugin "endstone_tavrin-${VERSION}-api${api}")
    # The dev host of the same SDK and toolchain, for plugin authors: another plugin's file loads in it as well.
    set(devhost "devhost-${VERSION}-api${api}")
    set(linux "server-${api}/endstone-api-${api}")
    foreach(line IN ITEMS
            "linux-libraries/${linux}/endstone_tavrin.so ${plugin}-linux-x86_64.so"
            "server-${api}-windows/endstone_tavrin.dll ${plugin}-windows-x86_64.dll"
            "server-${api}-windows/endstone_tavrin.pdb ${plugin}-windows-x86_64.pdb"
            "linux-devhosts/${linux}/devhost ${devhost}-linux-x86_64"
            "devhost-${api}-windows/devhost.exe ${devhost}-windows-x86_64.exe")
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${line}")
    endforeach()
endforeach()
