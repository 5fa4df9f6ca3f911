#include "server/host_console.h"

#include "server/host_server.h"

namespace devhost {

HostConsole::HostConsole(HostServer &server) : server_(server) {}

bool HostConsole::hasPermission(std::string /*name*/) const
{
    return true;
}

void HostConsole::sendMessage(const endstone::Message &message) const
{
    server_.deliver(getName(), messages_, message, false);
}

void HostConsole::sendErrorMessage(const endstone::Message &message) const
{
    server_.deliver(getName(), messages_, message, true);
}

endstone::Server &HostConsole::getServer() const
{
    return server_;
}

std::string HostConsole::getName() const
{
    return "Server";
}

const BoundedRecord<ChatLine> &HostConsole::messages() const
{
    return messages_;
}

}  // namespace devhost
