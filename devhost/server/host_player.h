#pragma once

#include <sdk_surfaces.h>

#include <endstone/player.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/bounded_record.h"
#include "server/chat_line.h"
#include "server/typed_sender.h"

namespace devhost {

class HostServer;

/// A joined player: an operator or not, with rights granted or revoked one by one, a chat, and the forms a plugin
/// has sent, each kept under its own id as the host's own copy until the player answers or closes it or a plugin
/// closes them all. The client shows one form at a time, the oldest held; the next comes up when it is gone. The
/// id follows from the name, so a player who comes back is known again.
class HostPlayer : public TypedSender<endstone::devhost::PlayerSurface, endstone::Player> {
public:
    /// The forms a player holds, named for every part: the framework's headers keep Player's name protected.
    using FormVariant = endstone::Player::FormVariant;

    /// A form held: its id and its title as shown.
    struct HeldForm {
        std::uint32_t id;
        std::string title;
    };

    HostPlayer(HostServer &server, std::string name, bool op);

    [[nodiscard]] bool isOp() const override;
    void setOp(bool value) override;
    /// A granted or revoked right wins; otherwise the right's default decides (an unknown right: operators).
    [[nodiscard]] bool hasPermission(std::string name) const override;
    void sendMessage(const endstone::Message &message) const override;
    void sendErrorMessage(const endstone::Message &message) const override;
    [[nodiscard]] endstone::Server &getServer() const override;
    [[nodiscard]] std::string getName() const override;
    [[nodiscard]] endstone::UUID getUniqueId() const override;
    /// Holds the form under a new id beside any already held.
    void sendForm(FormVariant form) override;
    /// Destroys every form held, as a plugin asks: no callback runs.
    void closeForm() override;

    void grant(const std::string &permission);
    void revoke(const std::string &permission);

    /// The latest messages the player received.
    [[nodiscard]] const BoundedRecord<ChatLine> &chat() const;
    /// The form the client shows, or null when none is held.
    [[nodiscard]] const FormVariant *openForm() const;
    /// The id of the form the client shows, or nothing.
    [[nodiscard]] std::optional<std::uint32_t> openFormId() const;
    /// How many forms the player holds, the one shown included.
    [[nodiscard]] std::size_t heldForms() const;
    /// Every form the player holds, oldest first.
    [[nodiscard]] std::vector<HeldForm> listHeldForms() const;
    /// The player answers the shown form with this answer, which the game has parsed; the form is removed before
    /// its submit callback runs, so it is answered once. As the framework passes it on, a modal form's callback
    /// gets the answer written out again in compact form, a message form's 0 for true (its first button) and 1
    /// for false, an action form's the answer as an int, and then the pressed button's click callback runs. An
    /// answer of another kind is logged as the callback's error. Throws std::logic_error when no form is shown.
    void submitForm(const nlohmann::json &answer);
    /// A text is parsed first (HostSession::send), as the game does: no plugin receives one as it was typed.
    void submitForm(const std::string &) = delete;
    void submitForm(const char *) = delete;
    /// The player closes the shown form unanswered; it is removed, then its close callback runs. Throws
    /// std::logic_error when no form is shown.
    void dismissForm();

private:
    /// Runs the click callback of the action form's button at that number among its buttons, if there is one.
    void pressButton(const endstone::ActionForm &form, int selection);
    /// Runs a form's "submit" or "close" callback as the framework does.
    void callBack(const char *which, const std::function<void()> &call);

    HostServer &server_;
    std::string name_;
    endstone::UUID id_;
    bool op_;
    std::map<std::string, bool> overrides_;
    mutable BoundedRecord<ChatLine> chat_;
    /// Ids grow, so the oldest form held comes first.
    std::map<std::uint32_t, FormVariant> forms_;
    std::uint32_t nextFormId_ = 1;
};

}  // namespace devhost
