/*
 * Builds answers to the settings form for tests that name controls rather than number them.
 * settingsControl finds a name in the built-in catalogue and asks the layout for its index;
 * settingsAnswer builds the form from that same catalogue and applies each move through that
 * lookup, so index and form agree.
 */
#include "settings_controls.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "catalogue/builtin_rules.h"
#include "client/form_answer.h"
#include "form/settings_form.h"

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
            // Numeric positions come from a layout holding the catalogue's counts, while
            // switchRule needs no such instance.
            return settingsLayout().numericRule(j);
        }
    }
    throw std::invalid_argument("the settings form has no control for '" + std::string(name) + "'");
}

std::string settingsAnswer(std::initializer_list<std::pair<std::string_view, std::string>> moves)
{
    std::map<std::string, std::int32_t> shown;
    for (const auto &rule : tavrin::builtinIntRules()) {
        shown[rule.key] = rule.defaultValue;
    }
    devhost::FormAnswer answer(tavrin::buildSettingsForm(tavrin::builtinBoolRules(), tavrin::builtinIntRules(), shown));
    for (const auto &[name, value] : moves) {
        answer.set(settingsControl(name), value);
    }
    return answer.text();
}

std::string workedExampleAnswer()
{
    // The first two values are positions in a list: "3" leads to the command "difficulty 2" and
    // "2" to "keepinventory true". The "10" is the number itself.
    return settingsAnswer({{"difficulty", "3"}, {"keepinventory", "2"}, {"spawnradius", "10"}});
}
