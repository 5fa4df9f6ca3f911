#include "form/settings_form.h"

#include <cstddef>
#include <string>
#include <utility>

#include "form/difficulties.h"
#include "form/form_layout.h"
#include "form/joined_text.h"
#include "form/shown_values.h"

namespace tavrin {

namespace {

std::string ruleLabel(const std::string &title, const std::string &description)
{
    return detail::joinedText({"§e", title, "\n§3", description});
}

endstone::ModalForm::Control numericControl(const IntRuleInfo &rule, std::int32_t shown)
{
    auto label = ruleLabel(rule.title, rule.description);
    if (rule.useSlider) {
        return endstone::Slider(std::move(label), static_cast<float>(rule.minValue), static_cast<float>(rule.maxValue),
                                1.0F, static_cast<float>(shown));
    }
    return endstone::TextInput(
        std::move(label),
        detail::joinedText({"范围: ", std::to_string(rule.minValue), "-", std::to_string(rule.maxValue)}),
        std::to_string(shown));
}

endstone::Dropdown difficultyDropdown()
{
    std::vector<std::string> options;
    options.reserve(1 + detail::kDifficulties.size());
    options.emplace_back("§3>>> 请选择游戏难度 <<<");
    for (const auto &difficulty : detail::kDifficulties) {
        options.push_back(detail::joinedText({difficulty.name, " (", difficulty.english, ")"}));
    }
    return endstone::Dropdown("§l§a游戏难度§r §3(可选)\n§3点击下拉菜单选择要设置的难度", std::move(options), 0);
}

}  // namespace

endstone::ModalForm buildSettingsForm(const std::vector<BoolRuleInfo> &boolRules,
                                      const std::vector<IntRuleInfo> &intRules,
                                      const std::map<std::string, std::int32_t> &shownIntValues)
{
    const FormLayout layout{boolRules.size(), intRules.size()};
    // Built in one list and handed over whole: adding controls one by one would copy each once more.
    std::vector<endstone::ModalForm::Control> controls(layout.controlCount());
    controls[FormLayout::kHint] = endstone::Label("§e游戏规则配置\n§3滑块: §c左=关闭 §7中=不改 §a右=开启\n");
    controls[FormLayout::kDifficulty] = difficultyDropdown();
    controls[FormLayout::kSwitchHeading] = endstone::Label("\n§l§b━━━━━ 游戏规则 ━━━━━");

    const std::vector<std::string> steps{"§c关", "§7不设置", "§a开"};
    for (std::size_t i = 0; i < boolRules.size(); ++i) {
        controls[FormLayout::switchRule(i)] =
            endstone::StepSlider(ruleLabel(boolRules[i].title, boolRules[i].description), steps, 1);
    }

    controls[layout.numericHeading()] = endstone::Label("\n§l§b━━━━━ 数值设置 ━━━━━");
    for (std::size_t j = 0; j < intRules.size(); ++j) {
        controls[layout.numericRule(j)] =
            numericControl(intRules[j], detail::shownValue(shownIntValues, intRules[j].key));
    }
    controls[layout.closingLine()] = endstone::Label("\n§a点击提交后立即生效");

    endstone::ModalForm form;
    form.setTitle("§l§6Tavrin");
    form.setControls(std::move(controls));
    return form;
}

}  // namespace tavrin
