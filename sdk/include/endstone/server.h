#pragma once

#include <string>
#include <vector>

#include "endstone/logger.h"
#include "endstone/util/uuid.h"

namespace endstone {

class CommandSender;
class ConsoleCommandSender;
class Player;

/// The running server.
class Server {
public:
    virtual ~Server() = default;

    /// The framework's release, as its package names it (for instance "0.10.18", or "0.10.19.dev3+g1a2b3c4" for a
    /// build between releases).
    [[nodiscard]] virtual std::string getVersion() const = 0;

    /// The game release the server runs, as the framework spells it (for instance "1.21.124").
    [[nodiscard]] virtual std::string getMinecraftVersion() const = 0;

    [[nodiscard]] virtual Logger &getLogger() const = 0;
    [[nodiscard]] virtual ConsoleCommandSender &getCommandSender() const = 0;

    /// Runs one command line as the sender; true when the command succeeded.
    [[nodiscard]] virtual bool dispatchCommand(CommandSender &sender, std::string command_line) const = 0;

    [[nodiscard]] virtual std::vector<Player *> getOnlinePlayers() const = 0;
    /// The online player with this id, or null.
    [[nodiscard]] virtual Player *getPlayer(endstone::UUID id) const = 0;
    /// The online player with this name (ignoring case), or null.
    [[nodiscard]] virtual Player *getPlayer(std::string name) const = 0;
};

}  // namespace endstone
