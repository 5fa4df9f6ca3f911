#pragma once

#include <sdk_surfaces.h>

#include <endstone/command/console_command_sender.h>

#include "server/bounded_record.h"
#include "server/chat_line.h"
#include "server/typed_sender.h"

namespace devhost {

class HostServer;

/// The server's console: holds every right and keeps the latest of what it is told.
class HostConsole : public TypedSender<endstone::devhost::ConsoleSurface, endstone::ConsoleCommandSender> {
public:
    explicit HostConsole(HostServer &server);

    [[nodiscard]] bool hasPermission(std::string name) const override;
    void sendMessage(const endstone::Message &message) const override;
    void sendErrorMessage(const endstone::Message &message) const override;
    [[nodiscard]] endstone::Server &getServer() const override;
    [[nodiscard]] std::string getName() const override;

    [[nodiscard]] const BoundedRecord<ChatLine> &messages() const;

private:
    HostServer &server_;
    mutable BoundedRecord<ChatLine> messages_;
};

}  // namespace devhost
