# Prints the framework releases each released file runs on in the framework's own server, one a line: API,
# release, and its role: "pinned" (the release the file is built against), "oldest" (the oldest release the check
# passed) or "refused" (an older release, where the file refuses). With -DAPI=0.10 only that API's lines.
#   cmake [-DAPI=0.10] -P cmake/print_real_server_runs.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")

foreach(api IN LISTS TAVRIN_ENDSTONE_APIS)
    if(DEFINED TAVRIN_ENDSTONE_COMMIT_${api} OR (DEFINED API AND NOT api STREQUAL API))
        continue()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${api} ${TAVRIN_ENDSTONE_RELEASE_${api}} pinned")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${api} ${TAVRIN_ENDSTONE_OLDEST_RELEASE_${api}} oldest")
    if(DEFINED TAVRIN_ENDSTONE_REFUSING_RELEASE_${api})
        execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${api} ${TAVRIN_ENDSTONE_REFUSING_RELEASE_${api}} refused")
    endif()
endforeach()
