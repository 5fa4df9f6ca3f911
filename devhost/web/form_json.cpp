#include "web/form_json.h"

#include <variant>

#include "server/message_text.h"
#include "text/overloaded.h"

namespace devhost {

namespace {

nlohmann::json controlJson(const endstone::ModalForm::Control &control)
{
    return std::visit(
        Overloaded{
            [](const endstone::StepSlider &c) -> nlohmann::json {
                return {{"kind", "step_slider"}, {"label", messageText(c.getLabel())}, {"steps", c.getOptions()}};
            },
            [](const endstone::Dropdown &c) -> nlohmann::json {
                return {{"kind", "dropdown"}, {"label", messageText(c.getLabel())}, {"options", c.getOptions()}};
            },
            [](const endstone::Slider &c) -> nlohmann::json {
                return {{"kind", "slider"},
                        {"label", messageText(c.getLabel())},
                        {"min", c.getMin()},
                        {"max", c.getMax()},
                        {"step", c.getStep()}};
            },
            [](const endstone::TextInput &c) -> nlohmann::json {
                return {{"kind", "text_input"},
                        {"label", messageText(c.getLabel())},
                        {"placeholder", messageText(c.getPlaceholder())}};
            },
            [](const endstone::Toggle &c) -> nlohmann::json {
                return {{"kind", "toggle"}, {"label", messageText(c.getLabel())}};
            },
            [](const endstone::Label &c) -> nlohmann::json {
                return {{"kind", "label"}, {"text", messageText(c.getText())}};
            },
            [](const endstone::Header &c) -> nlohmann::json {
                return {{"kind", "header"}, {"text", messageText(c.getLabel())}};
            },
            [](const endstone::Divider &) -> nlohmann::json { return {{"kind", "divider"}}; },
        },
        control);
}

}  // namespace

nlohmann::json formJson(const endstone::ModalForm &form, const FormAnswer &answer)
{
    const auto text = answer.text();
    const auto values = nlohmann::json::parse(text);
    auto controls = nlohmann::json::array();
    for (const auto &control : form.getControls()) {
        auto drawn = controlJson(control);
        const auto index = controls.size();
        drawn["index"] = index;
        if (!values.at(index).is_null()) {
            drawn["value"] = values.at(index);
        }
        controls.push_back(std::move(drawn));
    }
    const auto submit = form.getSubmitButton();
    return {{"type", "modal"},
            {"title", messageText(form.getTitle())},
            {"submit", submit ? nlohmann::json(messageText(*submit)) : nlohmann::json()},
            {"controls", std::move(controls)},
            {"answer", text}};
}

nlohmann::json formJson(const ButtonForm &form)
{
    using Kind = ButtonForm::Element::Kind;
    auto elements = nlohmann::json::array();
    for (const auto &element : form.elements) {
        switch (element.kind) {
        case Kind::Button:
            elements.push_back({{"kind", "button"},
                                {"button", element.button},
                                {"text", element.text},
                                {"icon", element.icon ? nlohmann::json(*element.icon) : nlohmann::json()}});
            break;
        case Kind::Label:
            elements.push_back({{"kind", "label"}, {"text", element.text}});
            break;
        case Kind::Header:
            elements.push_back({{"kind", "header"}, {"text", element.text}});
            break;
        case Kind::Divider:
            elements.push_back({{"kind", "divider"}});
            break;
        }
    }
    return {{"type", form.type == ButtonForm::Type::Action ? "action" : "message"},
            {"title", form.title},
            {"content", form.content},
            {"elements", std::move(elements)}};
}

}  // namespace devhost
