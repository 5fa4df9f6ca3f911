#pragma once

#include <endstone/plugin/plugin_description.h>

#include <string>

namespace devhost {

/// The description as the host reads it, one field a line: name, full name, API version, prefix, authors,
/// website, each command with its usages and rights, each right with its default.
std::string describe(const endstone::PluginDescription &description);

/// "true", "false", "op", "not op" or "console".
std::string permissionDefaultName(endstone::PermissionDefault value);

}  // namespace devhost
