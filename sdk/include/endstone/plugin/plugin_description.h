#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "endstone/command/command.h"
#include "endstone/detail/common.h"
#include "endstone/permissions/permission.h"
#include "endstone/permissions/permission_default.h"
#include "endstone/plugin/plugin_load_order.h"

namespace endstone {

/// What a plugin tells the host about itself.
class PluginDescription {
public:
    PluginDescription(std::string name, std::string version, std::string description = "",
                      PluginLoadOrder load = PluginLoadOrder::PostWorld, std::vector<std::string> authors = {},
                      std::vector<std::string> contributors = {}, std::string website = "", std::string prefix = "",
                      std::vector<std::string> provides = {}, std::vector<std::string> depend = {},
                      std::vector<std::string> soft_depend = {}, std::vector<std::string> load_before = {},
                      PermissionDefault default_permission = PermissionDefault::Operator,
                      std::vector<Command> commands = {}, std::vector<Permission> permissions = {})
        : name_(std::move(name)), version_(std::move(version)), description_(std::move(description)), load_(load),
          authors_(std::move(authors)), contributors_(std::move(contributors)), website_(std::move(website)),
          prefix_(std::move(prefix)), provides_(std::move(provides)), depend_(std::move(depend)),
          soft_depend_(std::move(soft_depend)), load_before_(std::move(load_before)),
          default_permission_(default_permission), commands_(std::move(commands)), permissions_(std::move(permissions))
    {
        std::replace(name_.begin(), name_.end(), ' ', '_');
        full_name_ = fmt::format("{} v{}", name_, version_);
    }

    [[nodiscard]] std::string getName() const
    {
        return name_;
    }

    [[nodiscard]] std::string getVersion() const
    {
        return version_;
    }

    [[nodiscard]] std::string getFullName() const
    {
        return full_name_;
    }

    [[nodiscard]] std::string getAPIVersion() const
    {
        return api_version_;
    }

    [[nodiscard]] std::string getDescription() const
    {
        return description_;
    }

    [[nodiscard]] PluginLoadOrder getLoad() const
    {
        return load_;
    }

    [[nodiscard]] std::vector<std::string> getAuthors() const
    {
        return authors_;
    }

    [[nodiscard]] std::vector<std::string> getContributors() const
    {
        return contributors_;
    }

    [[nodiscard]] std::string getWebsite() const
    {
        return website_;
    }

    [[nodiscard]] std::string getPrefix() const
    {
        return prefix_;
    }

    [[nodiscard]] std::vector<std::string> getProvides() const
    {
        return provides_;
    }

    [[nodiscard]] std::vector<std::string> getDepend() const
    {
        return depend_;
    }

    [[nodiscard]] std::vector<std::string> getSoftDepend() const
    {
        return soft_depend_;
    }

    [[nodiscard]] std::vector<std::string> getLoadBefore() const
    {
        return load_before_;
    }

    [[nodiscard]] PermissionDefault getDefaultPermission() const
    {
        return default_permission_;
    }

    [[nodiscard]] std::vector<Command> getCommands() const
    {
        return commands_;
    }

    [[nodiscard]] std::vector<Permission> getPermissions() const
    {
        return permissions_;
    }

private:
    std::string name_;
    std::string version_;
    std::string full_name_;
    std::string api_version_ = ENDSTONE_API_VERSION;
    std::string description_;
    PluginLoadOrder load_;
    std::vector<std::string> authors_;
    std::vector<std::string> contributors_;
    std::string website_;
    std::string prefix_;
    std::vector<std::string> provides_;
    std::vector<std::string> depend_;
    std::vector<std::string> soft_depend_;
    std::vector<std::string> load_before_;
    PermissionDefault default_permission_;
    std::vector<Command> commands_;
    std::vector<Permission> permissions_;
};

}  // namespace endstone
