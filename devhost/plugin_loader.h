#pragma once

#include <endstone/logger.h>
#include <endstone/plugin/plugin.h>
#include <endstone/server.h>

namespace endstone {

/// The one place that wires a plugin object to a host and switches it on and off, as the framework's loader does.
class PluginLoader {
public:
    static void attach(Plugin &plugin, Logger &logger, Server &server);
    static void enable(Plugin &plugin);
    static void disable(Plugin &plugin);
};

}  // namespace endstone
