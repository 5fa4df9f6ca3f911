# Toolchain of the Windows server builds, from a Visual Studio developer prompt: the compiler the framework builds
# the API with, MSVC's cl for 0.10 and clang-cl with lld-link from 0.11 on.
include("${CMAKE_CURRENT_LIST_DIR}/server_api.cmake")
if(TAVRIN_ENDSTONE_API VERSION_LESS 0.11)
    set(CMAKE_CXX_COMPILER cl)
else()
    set(CMAKE_CXX_COMPILER clang-cl)
    set(CMAKE_LINKER_TYPE LLD)
endif()
