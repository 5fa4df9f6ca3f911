#include "settings_controls.h"

#include <stdexcept>
#include <string>

#include "catalogue/builtin_rules.h"

tavrin::FormLayout settingsLayout()
{
    return {tavrin::builtinBoolRules().size(), tavrin::builtinIntRules().size()};
}

std::size_t settingsControl(std::string_view name)
{
    if (name == "difficulty") {
        return tavrin::FormLayout::kDifficulty;
    }
    const auto switches = tavrin::builtinBoolRules();
    for (std::size_t i = 0; i < switches.size(); ++i) {
        if (switches[i].key == name) {
            return tavrin::FormLayout::switchRule(i);
        }
    }
    const auto numbers = tavrin::builtinIntRules();
    for (std::size_t j = 0; j < numbers.size(); ++j) {
        if (numbers[j].key == name) {
            return settingsLayout().numericRule(j);
        }
    }
    throw std::invalid_argument("the settings form has no control for '" + std::string(name) + "'");
}
