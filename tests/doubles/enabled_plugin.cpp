#include "enabled_plugin.h"

#include "plugin_loader.h"

EnabledPlugin::EnabledPlugin(endstone::Plugin &plugin, endstone::Server &server) : plugin_(plugin)
{
    endstone::PluginLoader::attach(plugin_, server.getLogger(), server);
    endstone::PluginLoader::enable(plugin_);
}

EnabledPlugin::~EnabledPlugin()
{
    endstone::PluginLoader::disable(plugin_);
}

void EnabledPlugin::runTavrin(endstone::CommandSender &sender)
{
    plugin_.onCommand(sender, command_, args_);
}
