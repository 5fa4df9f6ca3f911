#pragma once

namespace endstone {

/// When the host loads a plugin: before or after the world.
enum class PluginLoadOrder {
    Startup,
    PostWorld,
};

}  // namespace endstone
