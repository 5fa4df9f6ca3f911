#pragma once

#if __has_include(<endstone/version.h>)
#include <endstone/version.h>
#else
#include <endstone/detail/common.h>
#endif

#include <endstone/command/command_sender.h>
#include <endstone/player.h>
#include <endstone/server.h>

/// The player who sent a command, or null when the sender is no player (the console, a command block).
#if ENDSTONE_VERSION_MAJOR == 0 && ENDSTONE_VERSION_MINOR < 12
inline endstone::Player *senderAsPlayer(const endstone::Server & /*server*/, endstone::CommandSender &sender)
{
    return sender.asPlayer();
}
#else
/// From 0.12 the sender offers only as<Player>(), which compares the plugin's own type information with the
/// server's; on Linux neither exports it, so they never match. A player is one of the server's, by address.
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
