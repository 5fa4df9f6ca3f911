#pragma once

#include "endstone/command/command_sender.h"

namespace endstone {

/// The server's own console, which holds every right.
class ConsoleCommandSender : public CommandSender {};

}  // namespace endstone
