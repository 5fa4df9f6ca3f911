#pragma once

#include <sdk_surfaces.h>

#include <endstone/player.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/chat_line.h"

class HostServer;

/// A joined player: an operator or not, with rights granted or revoked one by one, a chat, and at most one
/// open form, kept as the host's own copy until the player answers or closes it or a plugin closes it. The id
/// follows from the name, so a player who comes back is known again.
class HostPlayer : public endstone::devhost::PlayerSurface {
public:
    HostPlayer(HostServer &server, std::string name, bool op);

    [[nodiscard]] bool isOp() const override;
    void setOp(bool value) override;
    /// A granted or revoked right wins; otherwise the right's default decides (an unknown right: operators).
    [[nodiscard]] bool hasPermission(std::string name) const override;
    void sendMessage(const endstone::Message &message) const override;
    void sendErrorMessage(const endstone::Message &message) const override;
    [[nodiscard]] endstone::Server &getServer() const override;
    [[nodiscard]] std::string getName() const override;
    [[nodiscard]] endstone::ConsoleCommandSender *asConsole() const override;
    [[nodiscard]] endstone::Player *asPlayer() const override;
    [[nodiscard]] endstone::UUID getUniqueId() const override;
    /// Replaces any form already open.
    void sendForm(FormVariant form) override;
    /// Takes the open form away, as a plugin asks: no callback runs.
    void closeForm() override;

    void grant(const std::string &permission);
    void revoke(const std::string &permission);

    [[nodiscard]] const std::vector<ChatLine> &chat() const;
    [[nodiscard]] const FormVariant *openForm() const;
    /// The player submits the open modal form with this answer text; the form is removed before its submit
    /// callback runs, so it is answered once. Throws std::logic_error when no modal form is open.
    void submitForm(const std::string &answer);
    /// The player closes the open form unanswered; it is removed, then its close callback runs. Throws
    /// std::logic_error when no form is open.
    void dismissForm();

private:
    HostServer &server_;
    std::string name_;
    endstone::UUID id_;
    bool op_;
    std::map<std::string, bool> overrides_;
    mutable std::vector<ChatLine> chat_;
    std::optional<FormVariant> form_;
};
