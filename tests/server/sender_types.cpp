// What the dev host's senders say they are, asked from the dev host's own code, whose type information is the
// dev host's: up to 0.11 through asPlayer() and asConsole(), from 0.12 through is<T>(), which the dev host answers
// from its table of the sender hierarchy as the framework's runtime does. Prints each case; exits 1 when one fails.
#include <cstdio>
#include <string>
#include <vector>

#include "server/host_server.h"

namespace {

struct Case {
    std::string question;
    bool answer;
    bool expected;
};

}  // namespace

int main()
{
    devhost::HostServer server;
    endstone::CommandSender &player = server.join("Steve", true);
    endstone::CommandSender &console = server.getCommandSender();
    const std::vector<Case> cases{
#if __has_include(<endstone/object.h>)
        {"a player is<Player>()", player.is<endstone::Player>(), true},
        {"a player is<Mob>()", player.is<endstone::Mob>(), true},
        {"a player is<Actor>()", player.is<endstone::Actor>(), true},
        {"a player is<CommandSender>()", player.is<endstone::CommandSender>(), true},
        {"a player is<Permissible>()", player.is<endstone::Permissible>(), true},
        {"a player is<ConsoleCommandSender>()", player.is<endstone::ConsoleCommandSender>(), false},
        {"the console is<ConsoleCommandSender>()", console.is<endstone::ConsoleCommandSender>(), true},
        {"the console is<CommandSender>()", console.is<endstone::CommandSender>(), true},
        {"the console is<Permissible>()", console.is<endstone::Permissible>(), true},
        {"the console is<Player>()", console.is<endstone::Player>(), false},
        {"the console is<Actor>()", console.is<endstone::Actor>(), false},
        {"as<Player>() of a player is that player", player.as<endstone::Player>() == server.findPlayer("Steve"), true},
#else
        {"a player's asPlayer() is that player", player.asPlayer() == server.findPlayer("Steve"), true},
        {"a player's asConsole()", player.asConsole() != nullptr, false},
        {"the console's asConsole() is the console", console.asConsole() == &server.getCommandSender(), true},
        {"the console's asPlayer()", console.asPlayer() != nullptr, false},
#endif
    };
    int failed = 0;
    for (const auto &[question, answer, expected] : cases) {
        std::printf("%s %s: %s\n", answer == expected ? "ok  " : "FAIL", question.c_str(), answer ? "true" : "false");
        failed += answer == expected ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}
