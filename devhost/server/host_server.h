#pragma once

#include <sdk_surfaces.h>

#include <endstone/command/command.h>
#include <endstone/permissions/permission.h>
#include <endstone/plugin/plugin.h>
#include <endstone/server.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/bounded_record.h"
#include "server/chat_line.h"
#include "server/framework_version.h"
#include "server/game_version.h"
#include "server/host_console.h"
#include "server/host_event.h"
#include "server/host_logger.h"
#include "server/host_player.h"
#include "server/world_state.h"

namespace devhost {

/// What Server::getPlayer hands a plugin on this SDK: a pointer up to 0.11, from 0.12 a Nullable<Player>, which
/// shares the player with the server.
using PlayerHandle = decltype(std::declval<const endstone::Server &>().getPlayer(std::string()));

/// A command line the server ran, who ran it, and whether it succeeded.
struct DispatchedCommand {
    std::string sender;
    std::string commandLine;
    bool success;
};

inline std::size_t keptBytes(const DispatchedCommand &command)
{
    return command.sender.size() + command.commandLine.size();
}

/// The simulated dedicated server: players, the console, the world, and the commands and rights that a plugin
/// declares. Plugin commands check their declared rights before the plugin's handler runs, as the framework does.
/// It runs one game release, whose rules the world has, and is one release of the framework.
class HostServer : public endstone::devhost::ServerSurface {
public:
    explicit HostServer(EventSink sink = {}, GameRelease release = pinnedGameRelease(),
                        FrameworkVersion framework = FrameworkVersion::pinned());
    ~HostServer() override;
    HostServer(const HostServer &) = delete;
    HostServer &operator=(const HostServer &) = delete;

    /// The framework's release.
    [[nodiscard]] std::string getVersion() const override;
    /// The release as the SDK's framework spells it.
    [[nodiscard]] std::string getMinecraftVersion() const override;
    [[nodiscard]] const GameRelease &release() const;
    [[nodiscard]] endstone::Logger &getLogger() const override;
    [[nodiscard]] endstone::ConsoleCommandSender &getCommandSender() const override;
    /// The console with what it has been told.
    [[nodiscard]] const HostConsole &console() const;
    /// Runs a command line (a leading "/" is allowed) as the sender: a plugin command, "gamerule" or "difficulty".
    [[nodiscard]] bool dispatchCommand(endstone::CommandSender &sender, std::string command_line) const override;
    [[nodiscard]] std::vector<endstone::Player *> getOnlinePlayers() const override;
    [[nodiscard]] PlayerHandle getPlayer(endstone::UUID id) const override;
    /// Ignores case, as the game does with player names.
    [[nodiscard]] PlayerHandle getPlayer(std::string name) const override;

    /// Declares the plugin's commands and rights and makes the plugin their handler.
    void registerPlugin(endstone::Plugin &plugin);
    void unregisterPlugin();

    /// Lets a player in. Names ignore ASCII case, as the game's do: a name that one here has, in any case, is
    /// refused with std::invalid_argument, saying why.
    HostPlayer &join(const std::string &name, bool op);
    /// Why no player may join under the name: one here has it, ignoring ASCII case. Nothing when it is free.
    [[nodiscard]] std::optional<std::string> nameTaken(const std::string &name) const;
    void leave(const HostPlayer &player);
    /// Ignores ASCII case, as the game does with player names.
    [[nodiscard]] HostPlayer *findPlayer(const std::string &name);
    [[nodiscard]] const HostPlayer *findPlayer(const std::string &name) const;
    [[nodiscard]] std::vector<HostPlayer *> players();
    [[nodiscard]] std::vector<const HostPlayer *> players() const;

    [[nodiscard]] WorldState &world();
    [[nodiscard]] const WorldState &world() const;
    [[nodiscard]] std::optional<endstone::PermissionDefault> permissionDefault(const std::string &name) const;
    /// The latest command lines run, in order.
    [[nodiscard]] const BoundedRecord<DispatchedCommand> &dispatched() const;
    [[nodiscard]] const EventSink &events() const;

    /// Records a message for its recipient and shows it.
    void deliver(const std::string &recipient, BoundedRecord<ChatLine> &inbox, const endstone::Message &message,
                 bool error) const;

private:
    /// The framework's Server hands its players out from const functions (getPlayer, getOnlinePlayers); these
    /// serve those, and the server's own look-ups, const or not, go through them.
    [[nodiscard]] std::shared_ptr<HostPlayer> lookUp(const std::string &name) const;
    [[nodiscard]] std::vector<HostPlayer *> everyone() const;
    bool runPluginCommand(endstone::CommandSender &sender, const endstone::Command &command,
                          const std::vector<std::string> &args) const;

    EventSink sink_;
    GameRelease release_;
    FrameworkVersion framework_;
    HostLogger logger_;
    std::unique_ptr<HostConsole> console_;
    /// Shared, as the framework shares its players with the plugins it hands them to.
    std::map<std::string, std::shared_ptr<HostPlayer>> players_;
    mutable WorldState world_;
    endstone::Plugin *plugin_ = nullptr;
    std::map<std::string, endstone::Command> commands_;
    std::map<std::string, endstone::Permission> permissions_;
    mutable BoundedRecord<DispatchedCommand> dispatched_;
};

}  // namespace devhost
