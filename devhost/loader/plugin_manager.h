#pragma once

#include <endstone/logger.h>
#include <endstone/plugin/plugin.h>
#include <endstone/plugin/plugin_description.h>
#include <endstone/server.h>

#include <string>

namespace endstone::core {

/// The one place that wires a plugin object to a host and switches it on and off. It is the class the framework
/// itself does this in, and which the plugin base lets in, so the dev host takes its name.
class EndstonePluginManager {
public:
    /// The name the plugin's logger goes by: the description's prefix, or, when it gives none, the plugin's name in
    /// camel case ("my_plugin" is "MyPlugin").
    static std::string loggerName(const PluginDescription &description);
    static void attach(Plugin &plugin, Logger &logger, Server &server);
    static void enable(Plugin &plugin);
    static void disable(Plugin &plugin);
};

}  // namespace endstone::core
