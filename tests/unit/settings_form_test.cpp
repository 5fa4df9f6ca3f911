#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "form/settings_form.h"

namespace {

std::string text(const endstone::Message &message)
{
    return std::get<std::string>(message);
}

const BoolRuleInfo kSwitch{"pvp", "玩家互相攻击", "关闭后玩家之间无法互相伤害", true};
const IntRuleInfo kTextRule{"offset", "偏移", "可为负数", 3, -5, 10, false};
const IntRuleInfo kSliderRule{"spawnradius", "出生点范围", "半径", 5, 0, 128, true};

TEST(SettingsForm, WithoutSwitchRulesTheNumericHeadingFollowsTheRulesHeading)
{
    const auto form = buildSettingsForm({}, {kTextRule}, {{"offset", 3}});
    const auto controls = form.getControls();
    ASSERT_EQ(controls.size(), 6U);
    EXPECT_EQ(text(std::get<endstone::Label>(controls[2]).getText()), "\n§l§b━━━━━ 游戏规则 ━━━━━");
    EXPECT_EQ(text(std::get<endstone::Label>(controls[3]).getText()), "\n§l§b━━━━━ 数值设置 ━━━━━");
    EXPECT_TRUE(std::holds_alternative<endstone::TextInput>(controls[4]));
    EXPECT_EQ(text(std::get<endstone::Label>(controls[5]).getText()), "\n§a点击提交后立即生效");
}

TEST(SettingsForm, WithoutNumericRulesTheClosingLineFollowsTheNumericHeading)
{
    const auto form = buildSettingsForm({kSwitch, kSwitch}, {}, {});
    const auto controls = form.getControls();
    ASSERT_EQ(controls.size(), 7U);
    EXPECT_TRUE(std::holds_alternative<endstone::StepSlider>(controls[3]));
    EXPECT_TRUE(std::holds_alternative<endstone::StepSlider>(controls[4]));
    EXPECT_EQ(text(std::get<endstone::Label>(controls[5]).getText()), "\n§l§b━━━━━ 数值设置 ━━━━━");
    EXPECT_EQ(text(std::get<endstone::Label>(controls[6]).getText()), "\n§a点击提交后立即生效");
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
