# Prints each API line the release check compares against, one a line: API, its pinned release and the oldest
# release the plugin runs on ('-' for both when the line has no release yet and its build takes a commit).
#   cmake -P scripts/release-check/print_api_lines.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/versions.cmake")
foreach(api IN LISTS TAVRIN_ENDSTONE_APIS)
    if(DEFINED TAVRIN_ENDSTONE_COMMIT_${api})
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${api} - -")
    else()
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo
            "${api} ${TAVRIN_ENDSTONE_RELEASE_${api}} ${TAVRIN_ENDSTONE_OLDEST_RELEASE_${api}}")
    endif()
endforeach()
