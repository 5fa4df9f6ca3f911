#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "endstone/form/controls/button.h"
#include "endstone/form/controls/divider.h"
#include "endstone/form/controls/header.h"
#include "endstone/form/controls/label.h"
#include "endstone/form/form.h"

namespace endstone {

/// A form with a text and a list of buttons, among labels, headers and dividers. The player answers it by
/// pressing one button: the submit callback gets the button's index among the buttons.
class ActionForm : public Form<ActionForm> {
public:
    using Control = std::variant<Button, Divider, Header, Label>;
    using OnSubmitCallback = std::function<void(Player *, int)>;

    explicit ActionForm() = default;

    [[nodiscard]] Message getContent() const
    {
        return content_;
    }

    ActionForm &setContent(Message text)
    {
        content_ = std::move(text);
        return *this;
    }

    ActionForm &addButton(const Message &text, const std::optional<std::string> &icon = std::nullopt,
                          Button::OnClickCallback on_click = {})
    {
        controls_.emplace_back(Button(text, icon, std::move(on_click)));
        return *this;
    }

    ActionForm &addLabel(const Message &text)
    {
        controls_.push_back(Label(text));
        return *this;
    }

    ActionForm &addHeader(const Message &text)
    {
        controls_.push_back(Header(text));
        return *this;
    }

    ActionForm &addDivider()
    {
        controls_.push_back(Divider());
        return *this;
    }

    [[nodiscard]] const std::vector<Control> &getControls() const
    {
        return controls_;
    }

    ActionForm &setControls(const std::vector<Control> &controls)
    {
        controls_ = controls;
        return *this;
    }

    [[nodiscard]] OnSubmitCallback getOnSubmit() const
    {
        return on_submit_;
    }

    ActionForm &setOnSubmit(OnSubmitCallback on_submit)
    {
        on_submit_ = std::move(on_submit);
        return *this;
    }

private:
    Message content_;
    std::vector<Control> controls_;
    OnSubmitCallback on_submit_;
};

}  // namespace endstone
