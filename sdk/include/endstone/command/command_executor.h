#pragma once

#include <string>
#include <vector>

#include "endstone/command/command.h"
#include "endstone/command/command_sender.h"

namespace endstone {

/// Runs the commands it was registered for.
class CommandExecutor {
public:
    virtual ~CommandExecutor() = default;

    /// Returns whether the command was handled.
    virtual bool onCommand(CommandSender & /*sender*/, const Command & /*command*/,
                           const std::vector<std::string> & /*args*/)
    {
        return false;
    }
};

}  // namespace endstone
