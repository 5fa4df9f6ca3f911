#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/host_player.h"

namespace devhost {

/// An action or message form as a Bedrock client lays it out and answers it: a text, then buttons (an action
/// form's among its labels, headers and dividers, in order; a message form's two). The player answers by pressing
/// one button.
struct ButtonForm {
    struct Element {
        enum class Kind {
            Button,
            Label,
            Header,
            Divider
        };
        Kind kind;
        /// The text as shown, "§" codes and all; empty for a divider.
        std::string text;
        /// A button's icon, a path or a URL.
        std::optional<std::string> icon;
        /// A button's number among the form's buttons, from 0.
        std::size_t button = 0;
    };

    enum class Type {
        Action,
        Message
    };
    Type type;
    std::string title;
    std::string content;
    std::vector<Element> elements;
    std::size_t buttons = 0;
};

/// "an action form" or "a message form", as a sentence names the kind.
std::string_view kindName(ButtonForm::Type type);

/// The form laid out as the client shows it, or nothing for a modal form, which is answered control by control.
std::optional<ButtonForm> buttonForm(const HostPlayer::FormVariant &form);

/// What the client sends when the player presses button `button` of an action or message form: an action form's
/// button sends its number among the buttons, a message form's first button true and its second false. Throws
/// std::out_of_range for a number past the form's buttons and std::invalid_argument for a modal form.
std::string buttonAnswer(const HostPlayer::FormVariant &form, std::size_t button);

}  // namespace devhost
