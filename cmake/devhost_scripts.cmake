# The dev host scripts every build plays, written only here: the examples' and each test folder's, on the dev
# host's default game release, and tests/e2e/by_release/NAME_RELEASE.devhost on a server of game release RELEASE.
# tests/e2e/CMakeLists.txt makes a test of each; scripts read them through cmake/print_devhost_scripts.cmake.
set(TAVRIN_DEVHOST_SCRIPT_GLOBS examples/*.devhost tests/*/*.devhost tests/e2e/by_release/*_*.devhost)

# Sets OUT to every script, relative to the source folder ROOT.
function(tavrin_devhost_scripts root out)
    list(TRANSFORM TAVRIN_DEVHOST_SCRIPT_GLOBS PREPEND "${root}/" OUTPUT_VARIABLE globs)
    # A build lists them again when one is added; script mode has no build to tell.
    set(depends CONFIGURE_DEPENDS)
    if(CMAKE_SCRIPT_MODE_FILE)
        set(depends "")
    endif()
    file(GLOB scripts RELATIVE "${root}" ${depends} ${globs})
    foreach(script IN LISTS scripts)
        if(script MATCHES "[ \t]")
            message(FATAL_ERROR "${script}: a dev host script's path may hold no blank")
        endif()
    endforeach()
    set(${out} "${scripts}" PARENT_SCOPE)
endfunction()

# Sets OUT to the dev host arguments that play SCRIPT: its game release, if its name gives one, and the script.
function(tavrin_devhost_arguments script out)
    set(arguments --script "${script}")
    if(script MATCHES "(^|/)by_release/[^/]*_([^/_]+)\\.devhost$")
        set(arguments --game-version "${CMAKE_MATCH_2}" ${arguments})
    endif()
    set(${out} "${arguments}" PARENT_SCOPE)
endfunction()
