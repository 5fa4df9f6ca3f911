#include "form/settings_form.h"

#include <string>
#include <utility>

#include "form/joined_text.h"
#include "form/shown_values.h"

namespace {

std::string ruleLabel(const std::string &title, const std::string &description)
{
    return joinedText({"§e", title, "\n§3", description});
}

endstone::ModalForm::Control numericControl(const IntRuleInfo &rule, std::int32_t shown)
{
    auto label = ruleLabel(rule.title, rule.description);
    if (rule.useSlider) {
        return endstone::Slider(std::move(label), static_cast<float>(rule.minValue), static_cast<float>(rule.maxValue),
                                1.0F, static_cast<float>(shown));
    }
    return endstone::TextInput(
        std::move(label), joinedText({"范围: ", std::to_string(rule.minValue), "-", std::to_string(rule.maxValue)}),
        std::to_string(shown));
}

}  // namespace

endstone::ModalForm buildSettingsForm(const std::vector<BoolRuleInfo> &boolRules,
                                      const std::vector<IntRuleInfo> &intRules,
                                      const std::map<std::string, std::int32_t> &shownIntValues)
{
    // Built in one list and handed over whole: adding controls one by one would copy each once more.
    std::vector<endstone::ModalForm::Control> controls;
    controls.reserve(boolRules.size() + intRules.size() + 5);
    controls.emplace_back(endstone::Label("§e游戏规则配置\n§3滑块: §c左=关闭 §7中=不改 §a右=开启\n"));
    controls.emplace_back(endstone::Dropdown(
        "§l§a游戏难度§r §3(可选)\n§3点击下拉菜单选择要设置的难度",
        {"§3>>> 请选择游戏难度 <<<", "和平 (Peaceful)", "简单 (Easy)", "普通 (Normal)", "困难 (Hard)"}, 0));
    controls.emplace_back(endstone::Label("\n§l§b━━━━━ 游戏规则 ━━━━━"));

    const std::vector<std::string> steps{"§c关", "§7不设置", "§a开"};
    for (const auto &rule : boolRules) {
        controls.emplace_back(endstone::StepSlider(ruleLabel(rule.title, rule.description), steps, 1));
    }

    controls.emplace_back(endstone::Label("\n§l§b━━━━━ 数值设置 ━━━━━"));
    for (const auto &rule : intRules) {
        controls.push_back(numericControl(rule, shownValue(shownIntValues, rule.key)));
    }
    controls.emplace_back(endstone::Label("\n§a点击提交后立即生效"));

    endstone::ModalForm form;
    form.setTitle("§l§6Tavrin");
    form.setControls(std::move(controls));
    return form;
}
