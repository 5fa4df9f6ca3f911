#include "loader/description_text.h"

#include <sstream>
#include <vector>

namespace devhost {

namespace {

std::string joined(const std::vector<std::string> &items)
{
    std::string text;
    for (const auto &item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text.empty() ? "-" : text;
}

}  // namespace

std::string permissionDefaultName(endstone::PermissionDefault value)
{
    switch (value) {
    case endstone::PermissionDefault::True:
        return "true";
    case endstone::PermissionDefault::False:
        return "false";
    case endstone::PermissionDefault::Operator:
        return "op";
    case endstone::PermissionDefault::NotOperator:
        return "not op";
    case endstone::PermissionDefault::Console:
        return "console";
    }
    return "?";
}

std::string describe(const endstone::PluginDescription &description)
{
    std::ostringstream text;
    text << "plugin      " << description.getName() << "\n"
         << "full name   " << description.getFullName() << "\n"
         << "api version " << description.getAPIVersion() << "\n"
         << "description " << description.getDescription() << "\n"
         << "prefix      " << description.getPrefix() << "\n"
         << "authors     " << joined(description.getAuthors()) << "\n"
         << "website     " << description.getWebsite() << "\n";
    for (const auto &command : description.getCommands()) {
        text << "command     /" << command.getName() << " - " << command.getDescription() << "\n"
             << "  usages      " << joined(command.getUsages()) << "\n"
             << "  aliases     " << joined(command.getAliases()) << "\n"
             << "  permissions " << joined(command.getPermissions()) << "\n";
    }
    for (const auto &permission : description.getPermissions()) {
        text << "permission  " << permission.getName() << " - " << permission.getDescription() << "\n"
             << "  default     " << permissionDefaultName(permission.getDefault()) << "\n";
    }
    return text.str();
}

}  // namespace devhost
