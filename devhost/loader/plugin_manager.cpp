#include "loader/plugin_manager.h"

namespace endstone::core {

void EndstonePluginManager::attach(Plugin &plugin, Logger &logger, Server &server)
{
    plugin.logger_ = &logger;
    plugin.server_ = &server;
}

void EndstonePluginManager::enable(Plugin &plugin)
{
    plugin.setEnabled(true);
}

void EndstonePluginManager::disable(Plugin &plugin)
{
    plugin.setEnabled(false);
}

}  // namespace endstone::core
