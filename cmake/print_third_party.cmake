# Prints the third-party copies a server build takes, one a line: FetchContent name, folder of its local copy,
# GitHub repository, ref (a tag, or the commit an API without a release is pinned at). With -DAPI=0.10 (or 0.11,
# 0.12) only those of that API's build; without, every one.
#   cmake [-DAPI=0.11] -P cmake/print_third_party.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")

if(DEFINED API)
    if(NOT API IN_LIST TAVRIN_ENDSTONE_APIS)
        message(FATAL_ERROR "no server build for API ${API}; there are ${TAVRIN_ENDSTONE_APIS}")
    endif()
    set(apis ${API})
else()
    set(apis ${TAVRIN_ENDSTONE_APIS})
endif()

set(others json)
foreach(api IN LISTS apis)
    set(release ${TAVRIN_ENDSTONE_RELEASE_${api}})
    if(DEFINED TAVRIN_ENDSTONE_COMMIT_${api})
        set(ref ${TAVRIN_ENDSTONE_COMMIT_${api}})
    else()
        set(ref v${release})
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo
        "endstone endstone-${release} ${TAVRIN_ENDSTONE_REPOSITORY} ${ref}")
    list(APPEND others ${TAVRIN_ENDSTONE_FETCHES_${api}})
endforeach()
list(REMOVE_DUPLICATES others)
list(SORT others)
foreach(name IN LISTS others)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo
        "${name} ${TAVRIN_${name}_FOLDER} ${TAVRIN_${name}_REPOSITORY} ${TAVRIN_${name}_TAG}")
endforeach()
