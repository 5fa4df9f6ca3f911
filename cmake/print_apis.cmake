# Prints the framework APIs there is a server build for, one a line.
#   cmake -P cmake/print_apis.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/versions.cmake")
foreach(api IN LISTS TAVRIN_ENDSTONE_APIS)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${api}")
endforeach()
