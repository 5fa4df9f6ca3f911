# tavrin_generate_surfaces(TARGET <target> OUTPUT <header> SDK_TARGET <sdk target>)
#
# Generates <header> at build time from the Endstone SDK that <sdk target> carries (its include directories
# and compile definitions, parsed with -stdlib=libc++ when CMAKE_CXX_FLAGS has it):
# endstone::devhost::PlayerSurface, ServerSurface, ConsoleSurface and LoggerSurface, concrete subclasses of
# endstone::Player, Server, ConsoleCommandSender and Logger in which each operation still pure there throws
# NotSimulated until the dev host's own class overrides it. <header> joins <target>'s sources and its folder
# <target>'s public include directories; <target> must also have devhost/ among its include directories.
set(TAVRIN_REAL_API_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(tavrin_generate_surfaces)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;OUTPUT;SDK_TARGET" "")
    if(NOT ARG_TARGET OR NOT ARG_OUTPUT OR NOT ARG_SDK_TARGET)
        message(FATAL_ERROR "tavrin_generate_surfaces needs TARGET, OUTPUT and SDK_TARGET")
    endif()

    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(generator "${TAVRIN_REAL_API_DIR}/generate_surface.py")
    execute_process(COMMAND "${Python3_EXECUTABLE}" "${generator}" --probe
        RESULT_VARIABLE probe_result ERROR_VARIABLE probe_error OUTPUT_QUIET)
    if(NOT probe_result EQUAL 0)
        string(STRIP "${probe_error}" probe_error)
        message(FATAL_ERROR "${Python3_EXECUTABLE} cannot run the dev host's surface generator:\n${probe_error}\n"
            "It needs libclang's Python bindings: the Debian packages python3-clang-19 and libclang-19-dev.")
    endif()

    set(clang_args -std=c++20)
    # The SDK's headers pick their declarations by standard library, so parse with the one the build uses.
    if(CMAKE_CXX_FLAGS MATCHES "-stdlib=libc\\+\\+")
        list(APPEND clang_args -stdlib=libc++)
    endif()
    set(includes "$<TARGET_PROPERTY:${ARG_SDK_TARGET},INTERFACE_INCLUDE_DIRECTORIES>")
    set(definitions "$<TARGET_PROPERTY:${ARG_SDK_TARGET},INTERFACE_COMPILE_DEFINITIONS>")
    set(empty_answers "${TAVRIN_REAL_API_DIR}/empty_answers.txt")
    get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    get_filename_component(output_dir "${output}" DIRECTORY)

    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${Python3_EXECUTABLE}" "${generator}"
            --output "${output}" --depfile "${output}.d" --empty-answers "${empty_answers}"
            --surface endstone::Player=PlayerSurface
            --surface endstone::Server=ServerSurface
            --surface endstone::ConsoleCommandSender=ConsoleSurface
            --surface endstone::Logger=LoggerSurface
            -- ${clang_args}
            "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
            "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
        DEPENDS "${generator}" "${empty_answers}" "${TAVRIN_REAL_API_DIR}/not_simulated.h"
        DEPFILE "${output}.d"
        COMMENT "Generating the dev host's surfaces of the Endstone SDK"
        COMMAND_EXPAND_LISTS
        VERBATIM
    )
    target_sources(${ARG_TARGET} PRIVATE "${output}")
    target_include_directories(${ARG_TARGET} PUBLIC "${output_dir}")
endfunction()
