# Writes OUTPUT, a C++ source holding the page's files (FILES, separated by "|") as string literals for pageFiles()
# (page_files.h). index.html is served at "/", every other file at "/" and its name.
string(REPLACE "|" ";" files "${FILES}")
set(entries "")
foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME)
    get_filename_component(extension "${file}" LAST_EXT)
    set(path "/${name}")
    if(name STREQUAL "index.html")
        set(path "/")
    endif()
    if(extension STREQUAL ".html")
        set(type "text/html; charset=utf-8")
    elseif(extension STREQUAL ".css")
        set(type "text/css; charset=utf-8")
    elseif(extension STREQUAL ".js")
        set(type "text/javascript; charset=utf-8")
    else()
        message(FATAL_ERROR "the page has no content type for ${file}")
    endif()
    file(READ "${file}" bytes HEX)
    file(SIZE "${file}" size)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${bytes}")
    string(APPEND entries "        {\"${path}\", \"${type}\", {\"${escaped}\", ${size}}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by embed_page.cmake from devhost/web/page; edit those files, not this one.
#include \"web/page_files.h\"

namespace devhost {

const std::vector<PageFile> &pageFiles()
{
    static const std::vector<PageFile> files{
${entries}    };
    return files;
}

}  // namespace devhost
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
