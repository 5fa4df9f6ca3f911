# Prints, for each framework API there is a server build for, one line: the API, the framework release its SDK is
# pinned at (develop-<commit> for an API with no release yet), the oldest release of its line its file is for ("-"
# where there is none) and the game release the pinned release runs. With -DRELEASED=ON, only the APIs pinned at a
# release of the framework.
#   cmake [-DRELEASED=ON] -P cmake/print_versions.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")
foreach(api IN LISTS TAVRIN_ENDSTONE_APIS)
    if(RELEASED AND DEFINED TAVRIN_ENDSTONE_COMMIT_${api})
        continue()
    endif()
    set(oldest -)
    if(DEFINED TAVRIN_ENDSTONE_OLDEST_RELEASE_${api})
        set(oldest ${TAVRIN_ENDSTONE_OLDEST_RELEASE_${api}})
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo
        "${api} ${TAVRIN_ENDSTONE_RELEASE_${api}} ${oldest} ${TAVRIN_GAME_RELEASE_${api}}")
endforeach()
