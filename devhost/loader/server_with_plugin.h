#pragma once

#include <optional>
#include <string>

#include "loader/loaded_plugin.h"
#include "server/bounded_record.h"
#include "server/host_event.h"
#include "server/host_logger.h"
#include "server/host_server.h"

namespace devhost {

/// The simulated server with one plugin library loaded the way the framework loads it: the library opened, the
/// plugin made through its entry and checked, its commands and rights registered, then onLoad and onEnable.
/// Exceptions from the plugin's hooks are caught and logged.
class ServerWithPlugin {
public:
    /// The server runs the game release given, on the framework release given. Throws LoadError when the library
    /// cannot be loaded or the plugin would be refused.
    explicit ServerWithPlugin(const std::string &libraryPath, EventSink sink = {},
                              GameRelease release = pinnedGameRelease(),
                              FrameworkVersion framework = FrameworkVersion::pinned());
    /// Disables and destroys the plugin and closes its library, in the framework's order (shutDown).
    ~ServerWithPlugin();
    ServerWithPlugin(const ServerWithPlugin &) = delete;
    ServerWithPlugin &operator=(const ServerWithPlugin &) = delete;

    [[nodiscard]] HostServer &server();
    [[nodiscard]] const HostServer &server() const;
    /// Throws std::logic_error when no plugin is loaded (a reload that failed).
    [[nodiscard]] endstone::Plugin &plugin() const;
    /// The plugin's own log, its lines tagged with the description's prefix.
    [[nodiscard]] const HostLogger &pluginLog() const;

    /// Runs a line as the console; true when the command succeeded.
    bool runAsConsole(const std::string &line);

    /// The framework's reload: the plugin is disabled and destroyed and its library closed, then the file is
    /// loaded again from a fresh copy and enabled, and the administrators are told "§aReload complete.". Throws
    /// LoadError when the file cannot be loaded again; the host then runs without the plugin.
    void reload();
    /// The server stops: the plugin is disabled and destroyed and its library closed while the players are still
    /// here, as at a server's shutdown. Nothing is loaded afterwards.
    void shutDown();
    /// What the plugin left behind when it was disabled, one report for each form a player still held. A server
    /// keeps such a form, whose callbacks are code of the closed library, and crashes when it is answered or
    /// destroyed; the dev host reports it at error level and destroys it while the library is still loaded.
    [[nodiscard]] const BoundedRecord<std::string> &formsLeftOpen() const;

private:
    void start();
    void callHook(const char *hook, void (*call)(endstone::Plugin &));
    void destroyFormsLeftOpen();
    void tellReloadComplete();

    HostServer server_;
    std::string libraryPath_;
    std::optional<LoadedPlugin> loaded_;
    HostLogger pluginLog_;
    BoundedRecord<std::string> formsLeftOpen_;
};

}  // namespace devhost
