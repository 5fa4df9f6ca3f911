#include "mapped_copies.h"

#include <fstream>

int mappedCopiesOf(const std::string &fileName)
{
    const std::string removed = " (deleted)";
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::string lastPath;
    int copies = 0;
    while (std::getline(maps, line)) {
        if (line.ends_with(removed)) {
            line.resize(line.size() - removed.size());
        }
        const auto path = line.substr(line.find_last_of(' ') + 1);
        if (path != lastPath && path.size() > fileName.size() && path.ends_with("-" + fileName)) {
            ++copies;
        }
        lastPath = path;
    }
    return copies;
}
