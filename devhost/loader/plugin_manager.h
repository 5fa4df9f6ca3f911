#pragma once

#include <endstone/logger.h>
#include <endstone/plugin/plugin.h>
#include <endstone/server.h>

namespace endstone::core {

/// The one place that wires a plugin object to a host and switches it on and off. It is the class the framework
/// itself does this in, and which the plugin base lets in, so the dev host takes its name.
class EndstonePluginManager {
public:
    static void attach(Plugin &plugin, Logger &logger, Server &server);
    static void enable(Plugin &plugin);
    static void disable(Plugin &plugin);
};

}  // namespace endstone::core
