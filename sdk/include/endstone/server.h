#pragma once

#include <string>

#include "endstone/command/command_sender.h"
#include "endstone/command/console_command_sender.h"
#include "endstone/logger.h"

namespace endstone {

/// The running server.
class Server {
public:
    virtual ~Server() = default;

    [[nodiscard]] virtual Logger &getLogger() const = 0;
    [[nodiscard]] virtual ConsoleCommandSender &getCommandSender() const = 0;

    /// Runs one command line as the sender; true when the command succeeded.
    [[nodiscard]] virtual bool dispatchCommand(CommandSender &sender, std::string command_line) const = 0;
};

}  // namespace endstone
