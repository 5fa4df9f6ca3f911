#pragma once

#include <string>

#include "host_event.h"
#include "host_logger.h"
#include "host_server.h"
#include "loaded_plugin.h"

/// The simulated server with one plugin library loaded the way the framework loads it: the library opened, the
/// plugin made through its entry and checked, its commands and rights registered, then onLoad and onEnable.
/// Exceptions from the plugin's hooks are caught and logged.
class DevHost {
public:
    /// Throws LoadError when the library cannot be loaded or the plugin would be refused.
    explicit DevHost(const std::string &libraryPath, EventSink sink = {});
    /// Disables and destroys the plugin, drops its open forms, then closes the library.
    ~DevHost();
    DevHost(const DevHost &) = delete;
    DevHost &operator=(const DevHost &) = delete;

    [[nodiscard]] HostServer &server();
    [[nodiscard]] endstone::Plugin &plugin() const;
    /// The plugin's own log, its lines tagged with the description's prefix.
    [[nodiscard]] const HostLogger &pluginLog() const;

    /// Runs a line as the console; true when the command succeeded.
    bool runAsConsole(const std::string &line);
    /// Runs a line as a joined player. Throws std::out_of_range for a player who is not here.
    bool runAsPlayer(const std::string &name, const std::string &line);
    /// The player, or std::out_of_range.
    [[nodiscard]] HostPlayer &player(const std::string &name);

    /// Disables and destroys the plugin object and makes and enables a new one from the same library. Open
    /// forms stay with the players, as on a real server.
    void reload();

private:
    void start();
    void stop();
    void callHook(const char *hook, void (*call)(endstone::Plugin &));

    HostServer server_;
    LoadedPlugin loaded_;
    HostLogger pluginLog_;
};
