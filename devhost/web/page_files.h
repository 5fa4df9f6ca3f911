#pragma once

#include <string_view>
#include <vector>

namespace devhost {

/// One file of the page, built into the program.
struct PageFile {
    std::string_view path;
    std::string_view contentType;
    std::string_view content;
};

/// The page's HTML, style sheet and scripts, each at the path it is served from.
const std::vector<PageFile> &pageFiles();

}  // namespace devhost
