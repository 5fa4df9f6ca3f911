#pragma once

#include <stdexcept>
#include <string>

namespace endstone::devhost {

/// Thrown by an operation of the real server API that the dev host does not simulate, so that a plugin
/// relying on it fails loudly rather than getting a made-up answer.
class NotSimulated : public std::logic_error {
public:
    /// `operation` as "Player::getInventory".
    explicit NotSimulated(const std::string &operation)
        : std::logic_error(operation + " is not simulated by the dev host")
    {
    }
};

}  // namespace endstone::devhost
