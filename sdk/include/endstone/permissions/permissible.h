#pragma once

#include <string>

namespace endstone {

/// Something that can hold rights: players and the console.
class Permissible {
public:
    virtual ~Permissible() = default;

    [[nodiscard]] virtual bool hasPermission(std::string name) const = 0;
};

}  // namespace endstone
