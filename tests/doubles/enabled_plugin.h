#pragma once

#include <endstone/command/command.h>
#include <endstone/command/command_sender.h>
#include <endstone/plugin/plugin.h>
#include <endstone/server.h>

#include <string>
#include <vector>

/// The plugin attached to the server and enabled, as the framework's loader does, for as long as this lives.
class EnabledPlugin {
public:
    EnabledPlugin(endstone::Plugin &plugin, endstone::Server &server);
    ~EnabledPlugin();
    EnabledPlugin(const EnabledPlugin &) = delete;
    EnabledPlugin &operator=(const EnabledPlugin &) = delete;

    /// Runs "/tavrin" as the sender.
    void runTavrin(endstone::CommandSender &sender);

private:
    endstone::Plugin &plugin_;
    // Made once, so that a benchmark running the command again and again does not measure making them.
    endstone::Command command_{"tavrin"};
    std::vector<std::string> args_;
};
