#include "server/message_text.h"

#include <variant>

namespace devhost {

std::string messageText(const endstone::Message &message)
{
    if (const auto *text = std::get_if<std::string>(&message)) {
        return *text;
    }
    const auto &translatable = std::get<endstone::Translatable>(message);
    std::string text = translatable.getText();
    for (const auto &parameter : translatable.getParameters()) {
        text += " " + parameter;
    }
    return text;
}

}  // namespace devhost
