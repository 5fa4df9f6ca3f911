#include "control_summary.h"

#include <nlohmann/json.hpp>

#include "server/message_text.h"
#include "text/overloaded.h"

namespace devhost {

namespace {

std::string summarizeControl(const endstone::ModalForm::Control &control)
{
    const auto choices = [](const endstone::Dropdown &c) {
        return nlohmann::json{{"label", messageText(c.getLabel())},
                              {"options", c.getOptions()},
                              {"default", c.getDefaultIndex() ? nlohmann::json(*c.getDefaultIndex()) : nullptr}};
    };
    return std::visit(
               Overloaded{
                   [](const endstone::Label &c) { return nlohmann::json{{"label", messageText(c.getText())}}; },
                   [&](const endstone::StepSlider &c) { return nlohmann::json{{"step_slider", choices(c)}}; },
                   [&](const endstone::Dropdown &c) { return nlohmann::json{{"dropdown", choices(c)}}; },
                   [](const endstone::Slider &c) {
                       return nlohmann::json{
                           {"slider",
                            {{"label", messageText(c.getLabel())},
                             {"min", c.getMin()},
                             {"max", c.getMax()},
                             {"step", c.getStep()},
                             {"default", c.getDefaultValue() ? nlohmann::json(*c.getDefaultValue()) : nullptr}}}};
                   },
                   [](const endstone::TextInput &c) {
                       return nlohmann::json{
                           {"input",
                            {{"label", messageText(c.getLabel())},
                             {"placeholder", messageText(c.getPlaceholder())},
                             {"default", c.getDefaultValue() ? nlohmann::json(*c.getDefaultValue()) : nullptr}}}};
                   },
                   [](const auto &) { return nlohmann::json("other control"); },
               },
               control)
        .dump();
}

}  // namespace

std::vector<std::string> summarize(const endstone::ModalForm &form)
{
    std::vector<std::string> lines;
    for (const auto &control : form.getControls()) {
        lines.push_back(summarizeControl(control));
    }
    return lines;
}

}  // namespace devhost
