#include "client/form_answer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "text/overloaded.h"
#include "text/visible_text.h"

namespace devhost {

namespace {

/// What the player typed, in quotes, its control characters written out: a NUL would end the message.
std::string typed(const std::string &value)
{
    return "'" + visibleText(value) + "'";
}

int parseIndex(const std::string &value, std::size_t choices)
{
    std::size_t used = 0;
    const int index = std::stoi(value, &used);
    if (used != value.size() || index < 0 || static_cast<std::size_t>(index) >= choices) {
        throw std::invalid_argument("choose 0 to " + std::to_string(choices - 1));
    }
    return index;
}

float parseSliderValue(const std::string &value, const endstone::Slider &slider)
{
    std::size_t used = 0;
    const float number = std::stof(value, &used);
    // std::stof takes "nan", which no comparison with the range refuses.
    if (used != value.size() || !std::isfinite(number)) {
        throw std::invalid_argument(typed(value) + " is not a number");
    }
    if (number < slider.getMin() || number > slider.getMax()) {
        throw std::invalid_argument("choose a number from " + nlohmann::json(slider.getMin()).dump() + " to " +
                                    nlohmann::json(slider.getMax()).dump());
    }
    const float step = slider.getStep() > 0 ? slider.getStep() : 1.0F;
    return slider.getMin() + std::round((number - slider.getMin()) / step) * step;
}

}  // namespace

FormAnswer::FormAnswer(const endstone::ModalForm &form) : controls_(form.getControls())
{
    for (const auto &control : controls_) {
        values_.push_back(
            std::visit(Overloaded{
                           [](const endstone::Dropdown &c) -> Value { return c.getDefaultIndex().value_or(0); },
                           [](const endstone::StepSlider &c) -> Value { return c.getDefaultIndex().value_or(0); },
                           [](const endstone::Slider &c) -> Value { return c.getDefaultValue().value_or(c.getMin()); },
                           [](const endstone::TextInput &c) -> Value { return c.getDefaultValue().value_or(""); },
                           [](const endstone::Toggle &c) -> Value { return c.getDefaultValue(); },
                           [](const auto &) -> Value { return std::monostate{}; },
                       },
                       control));
    }
}

void FormAnswer::set(std::size_t index, const std::string &value)
{
    if (index >= controls_.size()) {
        throw std::out_of_range("control " + std::to_string(index) + " does not exist; the form has 0 to " +
                                std::to_string(controls_.size() - 1));
    }
    try {
        values_[index] = std::visit(
            Overloaded{
                [&](const endstone::Dropdown &c) -> Value { return parseIndex(value, c.getOptions().size()); },
                [&](const endstone::StepSlider &c) -> Value { return parseIndex(value, c.getOptions().size()); },
                [&](const endstone::Slider &c) -> Value { return parseSliderValue(value, c); },
                [&](const endstone::TextInput &) -> Value { return value; },
                [&](const endstone::Toggle &) -> Value {
                    if (value != "true" && value != "false") {
                        throw std::invalid_argument("choose true or false");
                    }
                    return value == "true";
                },
                [](const auto &) -> Value { throw std::invalid_argument("this control takes no value"); },
            },
            controls_[index]);
    }
    catch (const std::out_of_range &) {
        throw std::invalid_argument(typed(value) + " is out of range");
    }
    catch (const std::invalid_argument &error) {
        const std::string reason = error.what();
        // std::stoi and std::stof name themselves; say what the player typed instead.
        throw std::invalid_argument(reason.rfind("sto", 0) == 0 ? typed(value) + " is not a number" : reason);
    }
}

std::size_t FormAnswer::size() const
{
    return controls_.size();
}

std::string FormAnswer::shown(std::size_t index) const
{
    const auto &value = values_.at(index);
    if (const auto *choice = std::get_if<int>(&value)) {
        const auto options = std::visit(Overloaded{
                                            [](const endstone::Dropdown &c) { return c.getOptions(); },
                                            [](const endstone::StepSlider &c) { return c.getOptions(); },
                                            [](const auto &) { return std::vector<std::string>{}; },
                                        },
                                        controls_[index]);
        return static_cast<std::size_t>(*choice) < options.size() ? options[*choice] : std::to_string(*choice);
    }
    return std::visit(Overloaded{
                          [](std::monostate) { return std::string(); },
                          [](int number) { return std::to_string(number); },
                          [](float number) { return nlohmann::json(number).dump(); },
                          [](const std::string &text) { return text; },
                          [](bool on) { return std::string(on ? "true" : "false"); },
                      },
                      value);
}

std::string FormAnswer::text() const
{
    auto answer = nlohmann::json::array();
    for (const auto &value : values_) {
        answer.push_back(std::visit(Overloaded{
                                        [](std::monostate) { return nlohmann::json(); },
                                        [](const auto &v) { return nlohmann::json(v); },
                                    },
                                    value));
    }
    return answer.dump();
}

}  // namespace devhost
