#pragma once

#include <string>
#include <utility>
#include <vector>

#include "endstone/detail/lowercase.h"

namespace endstone {

/// A command as declared by a plugin: its name, help text, usages, aliases and required rights.
class Command {
public:
    explicit Command(std::string name, std::string description = "", std::vector<std::string> usages = {},
                     std::vector<std::string> aliases = {}, std::vector<std::string> permissions = {})
        : name_(detail::lowercase(std::move(name))), description_(std::move(description)), usages_(std::move(usages)),
          aliases_(std::move(aliases)), permissions_(std::move(permissions))
    {
    }

    [[nodiscard]] std::string getName() const
    {
        return name_;
    }

    [[nodiscard]] std::string getDescription() const
    {
        return description_;
    }

    [[nodiscard]] std::vector<std::string> getUsages() const
    {
        return usages_;
    }

    [[nodiscard]] std::vector<std::string> getAliases() const
    {
        return aliases_;
    }

    [[nodiscard]] std::vector<std::string> getPermissions() const
    {
        return permissions_;
    }

private:
    std::string name_;
    std::string description_;
    std::vector<std::string> usages_;
    std::vector<std::string> aliases_;
    std::vector<std::string> permissions_;
};

}  // namespace endstone
