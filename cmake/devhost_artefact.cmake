# Copies the built dev host into DESTINATION, as the file a plugin author downloads. A Linux server build's dev host
# runs on the build's Debian 11 sysroot (its loader and library path name that folder); the copy is given the
# system's own loader and no library path, so it runs on any x86-64 glibc system as new as the sysroot's or newer.
get_filename_component(name "${PROGRAM}" NAME)
file(MAKE_DIRECTORY "${DESTINATION}")
file(COPY_FILE "${PROGRAM}" "${DESTINATION}/${name}")
if(PATCHELF)
    execute_process(COMMAND "${PATCHELF}" --set-interpreter /lib64/ld-linux-x86-64.so.2 --remove-rpath
                            "${DESTINATION}/${name}" RESULT_VARIABLE patched)
    if(NOT patched EQUAL 0)
        message(FATAL_ERROR "patchelf could not give ${DESTINATION}/${name} the system's loader")
    endif()
endif()
