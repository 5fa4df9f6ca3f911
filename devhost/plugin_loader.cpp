#include "plugin_loader.h"

namespace endstone {

void PluginLoader::attach(Plugin &plugin, Logger &logger, Server &server)
{
    plugin.logger_ = &logger;
    plugin.server_ = &server;
}

void PluginLoader::enable(Plugin &plugin)
{
    if (!plugin.enabled_) {
        plugin.enabled_ = true;
        plugin.onEnable();
    }
}

void PluginLoader::disable(Plugin &plugin)
{
    if (plugin.enabled_) {
        plugin.enabled_ = false;
        plugin.onDisable();
    }
}

}  // namespace endstone
