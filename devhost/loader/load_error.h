#pragma once

#include <stdexcept>
#include <string>

namespace devhost {

/// A plugin library that cannot be loaded, or a plugin the framework would refuse.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The system's words about a library opened at path, naming it shownAs, the path the user gave, wherever they name
/// it.
inline std::string namedAsGiven(std::string words, const std::string &path, const std::string &shownAs)
{
    for (auto at = words.find(path); at != std::string::npos; at = words.find(path, at + shownAs.size())) {
        words.replace(at, path.size(), shownAs);
    }
    return words;
}

}  // namespace devhost
