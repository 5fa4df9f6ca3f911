#include "client/button_form.h"

#include <stdexcept>
#include <variant>

#include "server/message_text.h"
#include "text/overloaded.h"

namespace devhost {

namespace {

ButtonForm laidOut(const endstone::ActionForm &form)
{
    using Kind = ButtonForm::Element::Kind;
    ButtonForm laid{ButtonForm::Type::Action, messageText(form.getTitle()), messageText(form.getContent()), {}, 0};
    for (const auto &control : form.getControls()) {
        laid.elements.push_back(std::visit(
            Overloaded{
                [&](const endstone::Button &c) {
                    return ButtonForm::Element{Kind::Button, messageText(c.getText()), c.getIcon(), laid.buttons++};
                },
                [](const endstone::Label &c) { return ButtonForm::Element{Kind::Label, messageText(c.getText()), {}}; },
                [](const endstone::Header &c) {
                    return ButtonForm::Element{Kind::Header, messageText(c.getLabel()), {}};
                },
                [](const endstone::Divider &) { return ButtonForm::Element{Kind::Divider, "", {}}; },
            },
            control));
    }
    return laid;
}

ButtonForm laidOut(const endstone::MessageForm &form)
{
    using Kind = ButtonForm::Element::Kind;
    return {
        ButtonForm::Type::Message,
        messageText(form.getTitle()),
        messageText(form.getContent()),
        {{Kind::Button, messageText(form.getButton1()), {}, 0}, {Kind::Button, messageText(form.getButton2()), {}, 1}},
        2};
}

}  // namespace

std::string_view kindName(ButtonForm::Type type)
{
    return type == ButtonForm::Type::Action ? "an action form" : "a message form";
}

std::optional<ButtonForm> buttonForm(const HostPlayer::FormVariant &form)
{
    return std::visit(Overloaded{
                          [](const endstone::ModalForm &) -> std::optional<ButtonForm> { return std::nullopt; },
                          [](const auto &buttons) -> std::optional<ButtonForm> { return laidOut(buttons); },
                      },
                      form);
}

std::string buttonAnswer(const HostPlayer::FormVariant &form, std::size_t button)
{
    const auto laid = buttonForm(form);
    if (!laid) {
        throw std::invalid_argument("a modal form has no buttons to press; its controls are set and submitted");
    }
    if (button >= laid->buttons) {
        throw std::out_of_range("button " + std::to_string(button) + " does not exist; " +
                                (laid->buttons == 0 ? std::string("the form has none")
                                                    : "the form has 0 to " + std::to_string(laid->buttons - 1)));
    }
    if (std::holds_alternative<endstone::MessageForm>(form)) {
        return button == 0 ? "true" : "false";
    }
    return std::to_string(button);
}

}  // namespace devhost
