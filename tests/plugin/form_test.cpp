#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "control_summary.h"
#include "plugin_session.h"
#include "settings_controls.h"

namespace devhost {

namespace {

using ::testing::ElementsAre;

std::string text(const endstone::Message &message)
{
    return std::get<std::string>(message);
}

template <class Control> Control at(const endstone::ModalForm &form, std::size_t index)
{
    const auto controls = form.getControls();
    if (!std::holds_alternative<Control>(controls.at(index))) {
        throw std::logic_error("control " + std::to_string(index) + " is of another kind");
    }
    return std::get<Control>(controls.at(index));
}

// The one place a test names controls by their index: everywhere else they are named by what they are
// (settingsControl), which this pins to the form the plugin sends.
TEST(SettingsForm, Has43ControlsInAnswerOrder)
{
    PluginSession session;
    const auto &form = session.openForm();
    const auto controls = form.getControls();
    ASSERT_EQ(controls.size(), 43U);
    EXPECT_TRUE(std::holds_alternative<endstone::Label>(controls[0]));
    EXPECT_TRUE(std::holds_alternative<endstone::Dropdown>(controls[1]));
    EXPECT_TRUE(std::holds_alternative<endstone::Label>(controls[2]));
    for (std::size_t i = 3; i <= 35; ++i) {
        EXPECT_TRUE(std::holds_alternative<endstone::StepSlider>(controls[i])) << i;
    }
    EXPECT_TRUE(std::holds_alternative<endstone::Label>(controls[36]));
    for (std::size_t i = 37; i <= 39; ++i) {
        EXPECT_TRUE(std::holds_alternative<endstone::TextInput>(controls[i])) << i;
    }
    EXPECT_TRUE(std::holds_alternative<endstone::Slider>(controls[40]));
    EXPECT_TRUE(std::holds_alternative<endstone::Slider>(controls[41]));
    EXPECT_TRUE(std::holds_alternative<endstone::Label>(controls[42]));
    EXPECT_FALSE(form.getSubmitButton().has_value());
    EXPECT_FALSE(form.getIcon().has_value());
    EXPECT_TRUE(form.getOnSubmit());
    EXPECT_TRUE(form.getOnClose());

    const auto layout = settingsLayout();
    EXPECT_EQ(layout.controlCount(), 43U);
    EXPECT_EQ(layout.numericHeading(), 36U);
    EXPECT_EQ(layout.closingLine(), 42U);
    const std::pair<const char *, std::size_t> places[] = {
        {"difficulty", 1},
        {"commandblockoutput", 3},
        {"commandblocksenabled", 4},
        {"dodaylightcycle", 5},
        {"doentitydrops", 6},
        {"dofiretick", 7},
        {"doimmediaterespawn", 8},
        {"doinsomnia", 9},
        {"dolimitedcrafting", 10},
        {"domobloot", 11},
        {"domobspawning", 12},
        {"dotiledrops", 13},
        {"doweathercycle", 14},
        {"drowningdamage", 15},
        {"falldamage", 16},
        {"firedamage", 17},
        {"freezedamage", 18},
        {"keepinventory", 19},
        {"mobgriefing", 20},
        {"naturalregeneration", 21},
        {"pvp", 22},
        {"respawnblocksexplode", 23},
        {"sendcommandfeedback", 24},
        {"showbordereffect", 25},
        {"showcoordinates", 26},
        {"showdaysplayed", 27},
        {"locatorbar", 28},
        {"showdeathmessages", 29},
        {"showrecipemessages", 30},
        {"showtags", 31},
        {"tntexplodes", 32},
        {"tntexplosiondropdecay", 33},
        {"projectilescanbreakblocks", 34},
        {"recipesunlock", 35},
        {"functioncommandlimit", 37},
        {"maxcommandchainlength", 38},
        {"randomtickspeed", 39},
        {"spawnradius", 40},
        {"playerssleepingpercentage", 41},
    };
    for (const auto &[name, index] : places) {
        EXPECT_EQ(settingsControl(name), index) << name;
    }
    EXPECT_THROW(static_cast<void>(settingsControl("nosuchrule")), std::invalid_argument);
}

TEST(SettingsForm, FixedTextsAreByteExact)
{
    PluginSession session;
    const auto &form = session.openForm();
    EXPECT_EQ(text(form.getTitle()), "§l§6Tavrin");
    EXPECT_EQ(text(at<endstone::Label>(form, tavrin::FormLayout::kHint).getText()),
              "§e游戏规则配置\n§3滑块: §c左=关闭 §7中=不改 §a右=开启\n");
    EXPECT_EQ(text(at<endstone::Label>(form, tavrin::FormLayout::kSwitchHeading).getText()),
              "\n§l§b━━━━━ 游戏规则 ━━━━━");
    EXPECT_EQ(text(at<endstone::Label>(form, settingsLayout().numericHeading()).getText()),
              "\n§l§b━━━━━ 数值设置 ━━━━━");
    EXPECT_EQ(text(at<endstone::Label>(form, settingsLayout().closingLine()).getText()), "\n§a点击提交后立即生效");

    const auto &difficulty = at<endstone::Dropdown>(form, settingsControl("difficulty"));
    EXPECT_EQ(text(difficulty.getLabel()), "§l§a游戏难度§r §3(可选)\n§3点击下拉菜单选择要设置的难度");
    EXPECT_THAT(difficulty.getOptions(), ElementsAre("§3>>> 请选择游戏难度 <<<", "和平 (Peaceful)", "简单 (Easy)",
                                                     "普通 (Normal)", "困难 (Hard)"));
    EXPECT_EQ(difficulty.getDefaultIndex(), 0);
}

TEST(SettingsForm, EverySwitchStartsOnLeaveUnchanged)
{
    PluginSession session;
    const auto &form = session.openForm();
    const auto &first = at<endstone::StepSlider>(form, settingsControl("commandblockoutput"));
    EXPECT_EQ(text(first.getLabel()), "§e命令方块执行后显示信息\n§3关闭后命令方块不会在聊天栏显示执行结果");
    EXPECT_EQ(text(at<endstone::StepSlider>(form, settingsControl("pvp")).getLabel()),
              "§e玩家互相攻击\n§3关闭后玩家之间无法互相伤害");
    EXPECT_EQ(text(at<endstone::StepSlider>(form, settingsControl("recipesunlock")).getLabel()),
              "§e自动解锁配方\n§3开启后玩家自动获得所有合成配方");
    for (std::size_t i = 0; i < settingsLayout().switchRules; ++i) {
        const auto &step = at<endstone::StepSlider>(form, tavrin::FormLayout::switchRule(i));
        EXPECT_THAT(step.getOptions(), ElementsAre("§c关", "§7不设置", "§a开")) << i;
        EXPECT_EQ(step.getDefaultIndex(), 1) << i;
    }
}

TEST(SettingsForm, NumericControlsShowRangesAndTheGameDefaults)
{
    PluginSession session;
    const auto &form = session.openForm();
    struct Input {
        const char *rule, *label, *placeholder, *shown;
    };
    const Input inputs[] = {
        {"functioncommandlimit", "§e函数命令上限\n§3单个函数内最多可以执行的命令数量", "范围: 1-10000", "10000"},
        {"maxcommandchainlength", "§e命令链长度上限\n§3连锁命令方块最多可以连接的数量", "范围: 1-65535", "65535"},
        {"randomtickspeed", "§e随机刻速度\n§3数值越大作物生长越快，树叶凋零越快", "范围: 0-4096", "1"},
    };
    for (const auto &input : inputs) {
        const auto &control = at<endstone::TextInput>(form, settingsControl(input.rule));
        EXPECT_EQ(text(control.getLabel()), input.label);
        EXPECT_EQ(text(control.getPlaceholder()), input.placeholder);
        EXPECT_EQ(control.getDefaultValue(), input.shown);
    }
    const auto &radius = at<endstone::Slider>(form, settingsControl("spawnradius"));
    EXPECT_EQ(text(radius.getLabel()), "§e出生点范围\n§3玩家首次进入世界时的出生点半径");
    EXPECT_EQ(radius.getMin(), 0.0F);
    EXPECT_EQ(radius.getMax(), 128.0F);
    EXPECT_EQ(radius.getStep(), 1.0F);
    EXPECT_EQ(radius.getDefaultValue(), 5.0F);
    const auto &sleeping = at<endstone::Slider>(form, settingsControl("playerssleepingpercentage"));
    EXPECT_EQ(text(sleeping.getLabel()), "§e跳过夜晚所需玩家\n§3需要多少百分比的玩家睡觉才能跳过夜晚");
    EXPECT_EQ(sleeping.getMin(), 0.0F);
    EXPECT_EQ(sleeping.getMax(), 100.0F);
    EXPECT_EQ(sleeping.getDefaultValue(), 100.0F);
}

TEST(SettingsForm, OpeningTwiceGivesTheSameFormWhateverWasSubmittedBetween)
{
    PluginSession session;
    const auto first = summarize(session.openForm());
    auto answer = session.unchangedAnswer();
    answer[settingsControl("spawnradius")] = 10;
    answer[settingsControl("functioncommandlimit")] = "500";
    session.submit(answer.dump());
    EXPECT_EQ(summarize(session.openForm()), first);
}

TEST(SettingsForm, ClosingItIsAcknowledged)
{
    PluginSession session;
    session.openForm();
    session.steve.dismissForm();
    EXPECT_EQ(session.steve.chat().back(), (ChatLine{"§c表单已取消", false}));
    EXPECT_EQ(session.steve.openForm(), nullptr);
}

}  // namespace

}  // namespace devhost
