#pragma once

#include <string>
#include <variant>

#include "endstone/command/command_sender.h"
#include "endstone/form/action_form.h"
#include "endstone/form/message_form.h"
#include "endstone/form/modal_form.h"
#include "endstone/util/uuid.h"

namespace endstone {

/// A connected player.
class Player : public CommandSender {
public:
    using FormVariant = std::variant<MessageForm, ActionForm, ModalForm>;

    [[nodiscard]] virtual bool isOp() const = 0;
    virtual void setOp(bool value) = 0;
    /// The same for as long as the player is known to the server, across sessions.
    [[nodiscard]] virtual UUID getUniqueId() const = 0;
    /// The host keeps its own copy of the form until the player answers or closes it.
    virtual void sendForm(FormVariant form) = 0;
    /// Closes the player's open forms, every one of them, and runs none of their callbacks.
    virtual void closeForm() = 0;
};

}  // namespace endstone
