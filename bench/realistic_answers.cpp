#include "realistic_answers.h"

#include <cstddef>
#include <variant>

#include "client/form_answer.h"
#include "settings_controls.h"
#include "text/overloaded.h"

namespace devhost {

namespace {

// A value the control offers that differs from where it starts; empty for a control that takes none.
std::string movedValue(const endstone::ModalForm::Control &control, std::size_t index)
{
    return std::visit(
        Overloaded{
            // Switches alternate off and on, so both kinds of report line are built.
            [index](const endstone::StepSlider &) { return std::string(index % 2 == 0 ? "0" : "2"); },
            [](const endstone::Dropdown &c) { return std::to_string(c.getOptions().size() - 1); },
            [](const endstone::Slider &c) { return std::to_string(static_cast<int>((c.getMin() + c.getMax()) / 2)); },
            [](const endstone::TextInput &c) {
                const int shown = std::stoi(c.getDefaultValue().value_or("0"));
                return std::to_string(shown > 1 ? shown / 2 : shown + 1);
            },
            [](const auto &) { return std::string(); },
        },
        control);
}

}  // namespace

RealisticAnswers realisticAnswers(const endstone::ModalForm &form)
{
    RealisticAnswers answers;
    answers.unchanged = FormAnswer(form).text();

    FormAnswer worked(form);
    worked.set(settingsControl("difficulty"), "3");
    worked.set(settingsControl("keepinventory"), "2");
    worked.set(settingsControl("spawnradius"), "10");
    answers.workedExample = worked.text();

    FormAnswer moved(form);
    const auto controls = form.getControls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (const auto value = movedValue(controls[i], i); !value.empty()) {
            moved.set(i, value);
        }
    }
    answers.everyControlMoved = moved.text();

    answers.malformed = answers.everyControlMoved;
    answers.malformed.pop_back();
    return answers;
}

}  // namespace devhost
