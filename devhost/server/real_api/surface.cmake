# tavrin_use_surfaces(TARGET <target> SDK_TARGET <sdk target>)
#
# Gives <target> the dev host's surfaces of the Endstone SDK that <sdk target> carries, as kept in
# surfaces/<release>/sdk_surfaces.h (<release> the SDK's release, or stand-in for our own headers):
# endstone::devhost::PlayerSurface, ServerSurface, ConsoleSurface and LoggerSurface, concrete subclasses of
# endstone::Player, Server, ConsoleCommandSender and Logger in which each operation still pure there throws
# NotSimulated until the dev host's own class overrides it. <target> must also have devhost/ among its include
# directories. The kept files are made by generate_surface.py, which needs libclang; no build does. Where
# libclang's Python bindings are installed, the target devhost_surfaces writes the kept file again from the SDK
# (cmake --build --preset <preset> --target devhost_surfaces, with debug and each server-<api> preset), and the
# test devhost_surfaces_match fails when the kept file differs from what the SDK gives.
set(TAVRIN_REAL_API_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(tavrin_use_surfaces)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;SDK_TARGET" "")
    if(NOT ARG_TARGET OR NOT ARG_SDK_TARGET)
        message(FATAL_ERROR "tavrin_use_surfaces needs TARGET and SDK_TARGET")
    endif()
    if(TAVRIN_ENDSTONE_VERSION)
        set(release ${TAVRIN_ENDSTONE_VERSION})
    else()
        set(release stand-in)
    endif()
    set(kept_dir "${TAVRIN_REAL_API_DIR}/surfaces/${release}")
    set(kept "${kept_dir}/sdk_surfaces.h")
    if(NOT EXISTS "${kept}")
        message(FATAL_ERROR "No dev host surfaces kept for the SDK ${release}: ${kept}")
    endif()
    target_include_directories(${ARG_TARGET} PUBLIC "${kept_dir}")

    # The generator parses the SDK for the build machine, so a cross build cannot check its surfaces.
    if(CMAKE_CROSSCOMPILING)
        return()
    endif()
    find_package(Python3 COMPONENTS Interpreter)
    if(NOT Python3_FOUND)
        return()
    endif()
    set(generator "${TAVRIN_REAL_API_DIR}/generate_surface.py")
    execute_process(COMMAND "${Python3_EXECUTABLE}" "${generator}" --probe
        RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT probe_result EQUAL 0)
        message(STATUS "No libclang Python bindings: the dev host's kept surfaces are used unchecked")
        return()
    endif()

    set(clang_args -std=c++20)
    # The SDK's headers pick their declarations by standard library, so parse with the one the build uses.
    if(CMAKE_CXX_FLAGS MATCHES "-stdlib=libc\\+\\+")
        list(APPEND clang_args -stdlib=libc++)
    endif()
    set(includes "$<TARGET_PROPERTY:${ARG_SDK_TARGET},INTERFACE_INCLUDE_DIRECTORIES>")
    set(definitions "$<TARGET_PROPERTY:${ARG_SDK_TARGET},INTERFACE_COMPILE_DEFINITIONS>")
    set(generate "${Python3_EXECUTABLE}" "${generator}"
        --empty-answers "${TAVRIN_REAL_API_DIR}/empty_answers.txt"
        --surface endstone::Player=PlayerSurface
        --surface endstone::Server=ServerSurface
        --surface endstone::ConsoleCommandSender=ConsoleSurface
        --surface endstone::Logger=LoggerSurface
        --output "${kept}")
    set(sdk_args -- ${clang_args}
        "$<$<BOOL:${includes}>:-I$<JOIN:${includes},$<SEMICOLON>-I>>"
        "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},$<SEMICOLON>-D>>")
    add_custom_target(devhost_surfaces
        COMMAND ${generate} ${sdk_args}
        COMMENT "Writing the dev host's kept surfaces of the SDK ${release} again"
        COMMAND_EXPAND_LISTS
        VERBATIM)
    add_test(NAME devhost_surfaces_match COMMAND ${generate} --check ${sdk_args} COMMAND_EXPAND_LISTS)
endfunction()
