# Prints the dev host arguments that play each script every build plays, one script a line, its path relative to
# the source folder (which a caller runs the dev host in) and last:
#   cmake -P cmake/print_devhost_scripts.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/devhost_scripts.cmake")
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
tavrin_devhost_scripts("${root}" scripts)
foreach(script IN LISTS scripts)
    tavrin_devhost_arguments("${script}" arguments)
    list(JOIN arguments " " line)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${line}")
endforeach()
