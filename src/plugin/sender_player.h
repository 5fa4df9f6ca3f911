#pragma once

// The framework's version: in endstone/version.h from 0.11 on, in endstone/detail/common.h on 0.10.
#if __has_include(<endstone/version.h>)
#include <endstone/version.h>
#else
#include <endstone/detail/common.h>
#endif

#include <endstone/command/command_sender.h>
#include <endstone/player.h>
#include <endstone/server.h>

namespace tavrin::detail {

/// The player who sent a command, or null when the sender is no player (the console, a command block). Up to 0.11
/// the sender says so itself. From 0.12 it offers only as<Player>(), which compares the plugin's own type
/// information with the server's, and on Linux neither exports its copy, so the two never match: the player is
/// found among the server's online players instead, by address.
#if ENDSTONE_VERSION_MAJOR == 0 && ENDSTONE_VERSION_MINOR < 12
inline endstone::Player *senderAsPlayer(const endstone::Server & /*server*/, endstone::CommandSender &sender)
{
    return sender.asPlayer();
}
#else
inline endstone::Player *senderAsPlayer(const endstone::Server &server, endstone::CommandSender &sender)
{
    for (auto *player : server.getOnlinePlayers()) {
        if (static_cast<endstone::CommandSender *>(player) == &sender) {
            return player;
        }
    }
    return nullptr;
}
#endif

}  // namespace tavrin::detail
