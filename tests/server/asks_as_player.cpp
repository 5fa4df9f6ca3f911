// A plugin that asks the sender what it is the way the framework's next API offers: "/whoami" tells the sender
// what as<Player>() and is<CommandSender>() answered, and whether the sender is among the server's online players.
#include <endstone/player.h>
#include <endstone/plugin/plugin.h>
#include <endstone/server.h>

#include <algorithm>
#include <format>
#include <string>
#include <vector>

class AsksAsPlayer : public endstone::Plugin {
public:
    bool onCommand(endstone::CommandSender &sender, const endstone::Command &,
                   const std::vector<std::string> &) override
    {
        const auto *player = sender.as<endstone::Player>();
        const auto online = getServer().getOnlinePlayers();
        const bool isOnline = std::any_of(online.begin(), online.end(), [&sender](endstone::Player *present) {
            return static_cast<endstone::CommandSender *>(present) == &sender;
        });
        sender.sendMessage(std::format("as<Player>(): {}; is<CommandSender>(): {}; among the online players: {}",
                                       player != nullptr ? player->getName() : "null",
                                       sender.is<endstone::CommandSender>(), isOnline ? "yes" : "no"));
        return true;
    }
};

ENDSTONE_PLUGIN("asks_as_player", "0.1.0", AsksAsPlayer)
{
    description = "Asks the sender as<Player>()";
    command("whoami").usages("/whoami");
}
