#pragma once

#include <variant>

#include "endstone/command/command_sender.h"
#include "endstone/form/action_form.h"
#include "endstone/form/message_form.h"
#include "endstone/form/modal_form.h"

namespace endstone {

using FormVariant = std::variant<MessageForm, ActionForm, ModalForm>;

/// A connected player.
class Player : public CommandSender {
public:
    /// The host keeps its own copy of the form until the player answers or closes it.
    virtual void sendForm(FormVariant form) = 0;
    virtual void closeForm() = 0;
};

}  // namespace endstone
