#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "endstone/permissions/permission_default.h"

namespace endstone {

/// A named right, its default holders and the rights it implies.
class Permission {
public:
    explicit Permission(std::string name, std::string description = "",
                        PermissionDefault default_value = PermissionDefault::Operator,
                        std::unordered_map<std::string, bool> children = {})
        : name_(std::move(name)), description_(std::move(description)), default_value_(default_value),
          children_(std::move(children))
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

    [[nodiscard]] PermissionDefault getDefault() const
    {
        return default_value_;
    }

    [[nodiscard]] std::unordered_map<std::string, bool> getChildren() const
    {
        return children_;
    }

private:
    std::string name_;
    std::string description_;
    PermissionDefault default_value_;
    std::unordered_map<std::string, bool> children_;
};

}  // namespace endstone
