#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "endstone/command/command.h"
#include "endstone/detail/lowercase.h"
#include "endstone/permissions/permission.h"
#include "endstone/permissions/permission_default.h"
#include "endstone/plugin/plugin_description.h"
#include "endstone/plugin/plugin_load_order.h"

namespace endstone::detail {

/// Collects one command's fields; usages, aliases and permissions stay sorted and unique.
class PluginCommandBuilder {
public:
    explicit PluginCommandBuilder(std::string name) : name_(std::move(name)) {}

    PluginCommandBuilder &description(std::string description)
    {
        description_ = std::move(description);
        return *this;
    }

    template <typename... Usage> PluginCommandBuilder &usages(Usage... usages)
    {
        (usages_.insert(std::string(std::move(usages))), ...);
        return *this;
    }

    template <typename... Alias> PluginCommandBuilder &aliases(Alias... aliases)
    {
        (aliases_.insert(lowercase(std::string(std::move(aliases)))), ...);
        return *this;
    }

    template <typename... Permission> PluginCommandBuilder &permissions(Permission... permissions)
    {
        (permissions_.insert(std::string(std::move(permissions))), ...);
        return *this;
    }

    [[nodiscard]] Command build() const
    {
        std::vector<std::string> usages(usages_.begin(), usages_.end());
        if (usages.empty()) {
            usages.push_back("/" + name_);
        }
        return Command(name_, description_, std::move(usages), {aliases_.begin(), aliases_.end()},
                       {permissions_.begin(), permissions_.end()});
    }

private:
    std::string name_;
    std::string description_;
    std::set<std::string> usages_;
    std::set<std::string> aliases_;
    std::set<std::string> permissions_;
};

/// Collects one permission's fields.
class PluginPermissionBuilder {
public:
    explicit PluginPermissionBuilder(std::string name) : name_(std::move(name)) {}

    PluginPermissionBuilder &description(std::string description)
    {
        description_ = std::move(description);
        return *this;
    }

    PluginPermissionBuilder &default_(PermissionDefault default_value)
    {
        default_value_ = default_value;
        return *this;
    }

    PluginPermissionBuilder &children(const std::string &name, bool value)
    {
        children_[name] = value;
        return *this;
    }

    [[nodiscard]] Permission build() const
    {
        return Permission(name_, description_, default_value_, children_);
    }

private:
    std::string name_;
    std::string description_;
    PermissionDefault default_value_ = PermissionDefault::Operator;
    std::unordered_map<std::string, bool> children_;
};

/// The fields a plugin fills in its definition block; built into a description when the plugin is created.
class PluginDescriptionBuilder {
public:
    std::string description;
    PluginLoadOrder load = PluginLoadOrder::PostWorld;
    std::vector<std::string> authors;
    std::vector<std::string> contributors;
    std::string website;
    std::string prefix;
    std::vector<std::string> provides;
    std::vector<std::string> depend;
    std::vector<std::string> soft_depend;
    std::vector<std::string> load_before;
    PermissionDefault default_permission = PermissionDefault::Operator;

    PluginCommandBuilder &command(std::string name)
    {
        auto key = lowercase(std::move(name));
        return commands_.try_emplace(key, key).first->second;
    }

    PluginPermissionBuilder &permission(std::string name)
    {
        auto key = lowercase(std::move(name));
        return permissions_.try_emplace(key, key).first->second;
    }

    [[nodiscard]] PluginDescription build(std::string name, std::string version) const
    {
        std::vector<Command> commands;
        for (const auto &[key, builder] : commands_) {
            commands.push_back(builder.build());
        }
        std::vector<Permission> permissions;
        for (const auto &[key, builder] : permissions_) {
            permissions.push_back(builder.build());
        }
        return PluginDescription(std::move(name), std::move(version), description, load, authors, contributors, website,
                                 prefix, provides, depend, soft_depend, load_before, default_permission,
                                 std::move(commands), std::move(permissions));
    }

private:
    std::map<std::string, PluginCommandBuilder> commands_;
    std::map<std::string, PluginPermissionBuilder> permissions_;
};

}  // namespace endstone::detail
