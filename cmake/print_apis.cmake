# Prints the framework APIs there is a server build for, one a line; with -DRELEASED=ON, only those pinned at a
# release of the framework, the ones a release of ours carries and the Windows jobs build.
#   cmake [-DRELEASED=ON] -P cmake/print_apis.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")
foreach(api IN LISTS TAVRIN_ENDSTONE_APIS)
    if(NOT RELEASED OR NOT DEFINED TAVRIN_ENDSTONE_COMMIT_${api})
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${api}")
    endif()
endforeach()
