#pragma once

#include <fmt/format.h>

#include <string>
#include <utility>

#include "endstone/message.h"
#include "endstone/permissions/permissible.h"

namespace endstone {

class ConsoleCommandSender;
class Player;
class Server;

/// Anyone who can run a command and be told something: the console, a player, a command block.
class CommandSender : public Permissible {
public:
    virtual void sendMessage(const Message &message) const = 0;
    virtual void sendErrorMessage(const Message &message) const = 0;

    template <typename... Args> void sendMessage(fmt::format_string<Args...> format, Args &&...args) const
    {
        sendMessage(Message{fmt::format(format, std::forward<Args>(args)...)});
    }

    template <typename... Args> void sendErrorMessage(fmt::format_string<Args...> format, Args &&...args) const
    {
        sendErrorMessage(Message{fmt::format(format, std::forward<Args>(args)...)});
    }

    [[nodiscard]] virtual Server &getServer() const = 0;
    [[nodiscard]] virtual std::string getName() const = 0;

    /// Null unless the sender is the console.
    [[nodiscard]] virtual ConsoleCommandSender *asConsole() const = 0;
    /// Null unless the sender is a player.
    [[nodiscard]] virtual Player *asPlayer() const = 0;
};

}  // namespace endstone
