#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "form/settings_form.h"

namespace tavrin {

namespace {

std::string text(const endstone::Message &message)
{
    return std::get<std::string>(message);
}

const BoolRuleInfo kSwitch{"pvp", "玩家互相攻击", "关闭后玩家之间无法互相伤害", true};
const IntRuleInfo kTextRule{"offset", "偏移", "可为负数", 3, -5, 10, false};
const IntRuleInfo kSliderRule{"spawnradius", "出生点范围", "半径", 5, 0, 128, true};

// A label as its text, any other control as its kind.
std::string shown(const endstone::ModalForm::Control &control)
{
    if (const auto *label = std::get_if<endstone::Label>(&control)) {
        return text(label->getText());
    }
    if (std::holds_alternative<endstone::StepSlider>(control)) {
        return "step slider";
    }
    if (std::holds_alternative<endstone::TextInput>(control)) {
        return "text input";
    }
    if (std::holds_alternative<endstone::Slider>(control)) {
        return "slider";
    }
    return "other";
}

struct EmptySectionCase {
    const char *what;
    std::vector<BoolRuleInfo> switches;
    std::vector<IntRuleInfo> numbers;
    std::vector<std::string> afterTheDifficulty;
};

// A section without rules keeps its heading, so the controls after it stay where the answer expects them.
TEST(SettingsForm, ASectionWithoutRulesKeepsItsHeadingAndTheLinesAroundIt)
{
    const std::string rulesHeading = "\n§l§b━━━━━ 游戏规则 ━━━━━";
    const std::string numbersHeading = "\n§l§b━━━━━ 数值设置 ━━━━━";
    const std::string closingLine = "\n§a点击提交后立即生效";
    const EmptySectionCase cases[] = {
        {"without switch rules", {}, {kTextRule}, {rulesHeading, numbersHeading, "text input", closingLine}},
        {"without numeric rules",
         {kSwitch, kSwitch},
         {},
         {rulesHeading, "step slider", "step slider", numbersHeading, closingLine}},
        {"without any rule", {}, {}, {rulesHeading, numbersHeading, closingLine}},
    };
    for (const auto &[what, switches, numbers, afterTheDifficulty] : cases) {
        SCOPED_TRACE(what);
        const auto controls = buildSettingsForm(switches, numbers, {{"offset", 3}}).getControls();
        ASSERT_EQ(controls.size(), 2 + afterTheDifficulty.size());
        EXPECT_TRUE(std::holds_alternative<endstone::Dropdown>(controls[1]));
        std::vector<std::string> seen;
        for (std::size_t i = 2; i < controls.size(); ++i) {
            seen.push_back(shown(controls[i]));
        }
        EXPECT_EQ(seen, afterTheDifficulty);
    }
}

TEST(SettingsForm, PlaceholderKeepsTheMinusSignOfANegativeBound)
{
    const auto controls = buildSettingsForm({}, {kTextRule}, {{"offset", -2}}).getControls();
    const auto &input = std::get<endstone::TextInput>(controls[4]);
    EXPECT_EQ(text(input.getLabel()), "§e偏移\n§3可为负数");
    EXPECT_EQ(text(input.getPlaceholder()), "范围: -5-10");
    EXPECT_EQ(input.getDefaultValue(), "-2");
}

TEST(SettingsForm, NumericControlsShowTheRecordedValueUnclampedAndZeroWhenMissing)
{
    const auto controls = buildSettingsForm({}, {kSliderRule, kTextRule}, {{"spawnradius", 500}}).getControls();
    const auto &slider = std::get<endstone::Slider>(controls[4]);
    EXPECT_EQ(slider.getMin(), 0.0F);
    EXPECT_EQ(slider.getMax(), 128.0F);
    EXPECT_EQ(slider.getStep(), 1.0F);
    EXPECT_EQ(slider.getDefaultValue(), 500.0F);
    EXPECT_EQ(std::get<endstone::TextInput>(controls[5]).getDefaultValue(), "0");
}

}  // namespace

}  // namespace tavrin
