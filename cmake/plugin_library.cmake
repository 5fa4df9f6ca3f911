# A plugin library built the way the plugin is: with the framework's SDK by its own helper, which links libc++ and
# libc++abi in statically as a server needs; with our stand-in as a plain library. Only the entry is exported, so
# the run-time's templates leave no unique symbols behind that would keep the library mapped once it is closed.
function(tavrin_add_plugin_library target)
    if(COMMAND endstone_add_plugin)
        endstone_add_plugin(${target} ${ARGN})
    else()
        add_library(${target} SHARED ${ARGN})
        target_link_libraries(${target} PRIVATE endstone_sdk)
        set_target_properties(${target} PROPERTIES PREFIX "endstone_")
    endif()
    if(UNIX AND NOT APPLE)
        set(exports "${PROJECT_SOURCE_DIR}/src/plugin/exports.map")
        # The C++ run-time's templates carry default visibility; the version script keeps them in.
        target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL "-Wl,--version-script=${exports}")
        # A sanitizer's run-time lives in the host program, so only then may the library leave symbols to it.
        if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
            target_link_options(${target} PRIVATE -Wl,--no-undefined)
        endif()
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${exports}")
    endif()
    if(TAVRIN_STATIC_RUNTIME AND NOT MSVC)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
        if(MINGW)
            # The posix thread model's run-time would otherwise come in as libwinpthread-1.dll.
            target_link_options(${target} PRIVATE -static)
        endif()
    endif()
endfunction()
