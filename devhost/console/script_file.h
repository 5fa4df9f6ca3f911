#pragma once

#include <fstream>
#include <string>

namespace devhost {

/// The script at the path, open for reading. It must be a regular file: a folder, a device or a FIFO is refused
/// (a FIFO would wait for a writer, a device may never end), as is a file that cannot be read, with a ConsoleError
/// that says why.
std::ifstream openScript(const std::string &path);

}  // namespace devhost
