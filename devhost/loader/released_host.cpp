#include "loader/released_host.h"

#include <sstream>

namespace devhost {

bool hasReleasedHost(const std::string &api)
{
    std::istringstream released(DEVHOST_RELEASED_APIS);
    for (std::string each; std::getline(released, each, ',');) {
        if (each == api) {
            return true;
        }
    }
    return false;
}

std::string releasedHostName(const std::string &api, const std::string &system)
{
    return "devhost-" DEVHOST_RELEASE_VERSION "-api" + api + "-" + system +
           (system == "windows" ? "-x86_64.exe" : "-x86_64");
}

}  // namespace devhost
