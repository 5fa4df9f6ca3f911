#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "endstone/form/controls/divider.h"
#include "endstone/form/controls/dropdown.h"
#include "endstone/form/controls/header.h"
#include "endstone/form/controls/label.h"
#include "endstone/form/controls/slider.h"
#include "endstone/form/controls/step_slider.h"
#include "endstone/form/controls/text_input.h"
#include "endstone/form/controls/toggle.h"
#include "endstone/form/form.h"

namespace endstone {

/// A form of controls answered all at once with one submit button.
class ModalForm : public Form<ModalForm> {
public:
    using Control = std::variant<Dropdown, Label, Slider, StepSlider, TextInput, Toggle, Divider, Header>;
    /// The answer text is a JSON array with one element per control, in order.
    using OnSubmitCallback = std::function<void(Player *, std::string)>;

    ModalForm &addControl(const Control &control)
    {
        controls_.push_back(control);
        return *this;
    }

    [[nodiscard]] std::vector<Control> getControls() const
    {
        return controls_;
    }

    ModalForm &setControls(std::vector<Control> controls)
    {
        controls_ = std::move(controls);
        return *this;
    }

    [[nodiscard]] std::optional<Message> getSubmitButton() const
    {
        return submit_button_;
    }

    ModalForm &setSubmitButton(std::optional<Message> text)
    {
        submit_button_ = std::move(text);
        return *this;
    }

    [[nodiscard]] std::optional<std::string> getIcon() const
    {
        return icon_;
    }

    ModalForm &setIcon(std::optional<std::string> icon)
    {
        icon_ = std::move(icon);
        return *this;
    }

    [[nodiscard]] OnSubmitCallback getOnSubmit() const
    {
        return on_submit_;
    }

    ModalForm &setOnSubmit(OnSubmitCallback on_submit)
    {
        on_submit_ = std::move(on_submit);
        return *this;
    }

private:
    std::vector<Control> controls_;
    std::optional<Message> submit_button_;
    std::optional<std::string> icon_;
    OnSubmitCallback on_submit_;
};

}  // namespace endstone
