#include "console/form_view.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string_view>

#include "console/columns.h"
#include "server/message_text.h"
#include "text/overloaded.h"

namespace devhost {

namespace {

/// Lines under a control start below its label, past the index and the kind.
const std::string kIndent(16, ' ');

struct ControlFacts {
    std::string_view kind;
    std::string label;
    /// What the control offers, one line; empty for a control that takes no value.
    std::string offers;
};

std::string number(float value)
{
    return nlohmann::json(value).dump();
}

std::string choices(const std::vector<std::string> &options)
{
    std::string text = "§7choices:§r";
    for (std::size_t i = 0; i < options.size(); ++i) {
        text += (i == 0 ? " §7" : " §8|§7 ") + std::to_string(i) + "§r " + options[i] + "§r";
    }
    return text;
}

ControlFacts facts(const endstone::ModalForm::Control &control)
{
    return std::visit(
        Overloaded{
            [](const endstone::StepSlider &c) {
                return ControlFacts{"step slider", messageText(c.getLabel()), choices(c.getOptions())};
            },
            [](const endstone::Dropdown &c) {
                return ControlFacts{"drop-down", messageText(c.getLabel()), choices(c.getOptions())};
            },
            [](const endstone::Slider &c) {
                return ControlFacts{"slider", messageText(c.getLabel()),
                                    "§7range:§r " + number(c.getMin()) + " to " + number(c.getMax()) + ", step " +
                                        number(c.getStep())};
            },
            [](const endstone::TextInput &c) {
                return ControlFacts{"text input", messageText(c.getLabel()),
                                    "§7placeholder:§r " + messageText(c.getPlaceholder()) + "§r"};
            },
            [](const endstone::Toggle &c) {
                return ControlFacts{"toggle", messageText(c.getLabel()), "§7choices:§r true, false"};
            },
            [](const endstone::Label &c) { return ControlFacts{"label", messageText(c.getText()), ""}; },
            [](const endstone::Header &c) { return ControlFacts{"header", messageText(c.getLabel()), ""}; },
            [](const endstone::Divider &) { return ControlFacts{"divider", "", ""}; },
        },
        control);
}

/// The label's lines on one line, the blank ones left out: a rule's title and its explanation side by side.
void writeLabel(std::ostringstream &out, const std::string &label)
{
    std::istringstream lines(label);
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            continue;
        }
        out << (first ? "" : "  ") << line << "§r";
        first = false;
    }
}

/// The index column, then the kind column, as each row of a form starts.
void writeRowStart(std::ostringstream &out, const std::string &index, std::string_view kind)
{
    out << "\n§7" << std::string(index.size() < 3 ? 3 - index.size() : 0, ' ') << index << "§r §8"
        << padded(std::string(kind), 12) << "§r";
}

std::string_view elementKind(ButtonForm::Element::Kind kind)
{
    switch (kind) {
    case ButtonForm::Element::Kind::Button:
        return "button";
    case ButtonForm::Element::Kind::Label:
        return "label";
    case ButtonForm::Element::Kind::Header:
        return "header";
    case ButtonForm::Element::Kind::Divider:
        return "divider";
    }
    return "";
}

}  // namespace

std::string formView(const std::string &player, const endstone::ModalForm &form, const FormAnswer &answer)
{
    const auto controls = form.getControls();
    std::ostringstream out;
    out << "§7Form§r " << messageText(form.getTitle()) << "§r §7open for " << player << ", " << controls.size()
        << " controls (set " << player << " CONTROL VALUE, then submit " << player << " or close " << player << "):§r";
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto control = facts(controls[i]);
        writeRowStart(out, std::to_string(i), control.kind);
        writeLabel(out, control.label);
        if (!control.offers.empty()) {
            out << "\n" << kIndent << control.offers << "   §7value:§r §l" << answer.shown(i) << "§r";
        }
    }
    return out.str();
}

std::string formView(const std::string &player, const ButtonForm &form)
{
    std::ostringstream out;
    out << "§7Form§r " << form.title << "§r §7open for " << player << ", " << kindName(form.type) << " with "
        << form.buttons << " buttons (press " << player << " BUTTON, or close " << player << "):§r";
    if (!form.content.empty()) {
        out << "\n" << kIndent;
        writeLabel(out, form.content);
    }
    for (const auto &element : form.elements) {
        const bool button = element.kind == ButtonForm::Element::Kind::Button;
        writeRowStart(out, button ? std::to_string(element.button) : "", elementKind(element.kind));
        writeLabel(out, element.text);
        if (element.icon) {
            out << "   §7icon:§r " << *element.icon << "§r";
        }
    }
    return out.str();
}

}  // namespace devhost
