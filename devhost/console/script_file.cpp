#include "console/script_file.h"

#include <filesystem>
#include <system_error>

#include "console/console_error.h"
#include "text/visible_text.h"

namespace devhost {

std::ifstream openScript(const std::string &path)
{
    const auto refuse = [&](const std::string &why) {
        return ConsoleError("cannot run " + visibleText(path) + " as a script: " + why);
    };
    std::error_code failed;
    const auto kind = std::filesystem::status(path, failed).type();
    if (kind == std::filesystem::file_type::not_found) {
        throw refuse("there is no such file");
    }
    if (kind == std::filesystem::file_type::directory) {
        throw refuse("it is a folder");
    }
    if (kind != std::filesystem::file_type::regular) {
        throw refuse(failed ? failed.message() : "it is not a regular file");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw refuse("it cannot be read");
    }
    return file;
}

}  // namespace devhost
