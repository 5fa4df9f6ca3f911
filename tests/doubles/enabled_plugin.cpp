/*
 * Attaches the plugin before enabling it and disables it in the destructor; the plugin is held by
 * reference, so it must outlive this object.
 */
#include "enabled_plugin.h"

#include "loader/plugin_manager.h"

EnabledPlugin::EnabledPlugin(endstone::Plugin &plugin, endstone::Server &server) : plugin_(plugin)
{
    endstone::core::EndstonePluginManager::attach(plugin_, server.getLogger(), server);
    endstone::core::EndstonePluginManager::enable(plugin_);
}

EnabledPlugin::~EnabledPlugin()
{
    endstone::core::EndstonePluginManager::disable(plugin_);
}

void EnabledPlugin::runTavrin(endstone::CommandSender &sender)
{
    plugin_.onCommand(sender, command_, args_);
}
