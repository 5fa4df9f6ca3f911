#pragma once

#include <stdexcept>

namespace devhost {

/// A plugin library that cannot be loaded, or a plugin the framework would refuse.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace devhost
