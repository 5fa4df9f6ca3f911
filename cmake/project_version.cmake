# Reads the plugin's version from src/plugin/version.h, where it is set, into TAVRIN_PROJECT_VERSION, for project()
# and the release scripts. Run as a script, it prints it:
#   cmake -P cmake/project_version.cmake
set(version_header "${CMAKE_CURRENT_LIST_DIR}/../src/plugin/version.h")
file(STRINGS "${version_header}" version_line REGEX "^#define TAVRIN_VERSION \"[0-9]+\\.[0-9]+\\.[0-9]+\"$")
if(NOT version_line MATCHES "\"([0-9.]+)\"")
    message(FATAL_ERROR "${version_header} sets no version: #define TAVRIN_VERSION \"MAJOR.MINOR.PATCH\"")
endif()
set(TAVRIN_PROJECT_VERSION "${CMAKE_MATCH_1}")
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${TAVRIN_PROJECT_VERSION}")
endif()
