#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/form_answer.h"
#include "enabled_plugin.h"
#include "host_doubles.h"
#include "loader/loaded_plugin.h"
#include "plugin_session.h"
#include "settings_controls.h"

namespace devhost {

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Json = nlohmann::json;

const std::string kHeading = "§l§6━━━ 本次变更内容 ━━━\n";
const std::string kNoChange = "§3没有任何更改";
const std::string kError = "§c处理表单数据时出错: ";

std::string failures(int count)
{
    return kHeading + "§c失败: " + std::to_string(count) + "\n";
}

std::string applied(const std::vector<std::string> &lines)
{
    std::string report = kHeading;
    for (const auto &line : lines) {
        report += line + "\n";
    }
    return report + "§a✓ " + std::to_string(lines.size()) + " 项设置已成功应用！";
}

TEST(Answer, TheWorkedExampleChangesTheWorldAndReportsFiveLines)
{
    PluginSession session;
    auto answer = session.unchangedAnswer();
    answer[settingsControl("difficulty")] = 3;
    answer[settingsControl("keepinventory")] = 2;
    answer[settingsControl("spawnradius")] = 10.0;
    const auto commands = session.submit(answer.dump());
    EXPECT_THAT(commands, ElementsAre("difficulty 2", "gamerule keepinventory true", "gamerule spawnradius 10"));
    EXPECT_EQ(session.lastMessage(), "§l§6━━━ 本次变更内容 ━━━\n"
                                     "§e游戏难度§r: §3→ §a普通\n"
                                     "§e死亡不掉落§r: §3→ §a开启\n"
                                     "§e出生点范围§r: §c5 §3→ §a10\n"
                                     "§a✓ 3 项设置已成功应用！");
    const auto &world = session.host.server().world();
    EXPECT_EQ(world.difficulty(), 2);
    EXPECT_EQ(WorldState::format(*world.rule("keepinventory")), "true");
    EXPECT_EQ(WorldState::format(*world.rule("spawnradius")), "10");
}

struct AnswerCase {
    const char *name;
    /// Each control named by its rule's key, or "difficulty", and the value its element is given.
    std::vector<std::pair<const char *, Json>> moves;
    std::vector<std::string> commands;
    std::string message;
};

class AnswerTable : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerTable, DispatchesTheseCommandsInOrderAndSendsThisMessage)
{
    const auto &c = GetParam();
    PluginSession session;
    auto answer = session.unchangedAnswer();
    for (const auto &[name, value] : c.moves) {
        answer[settingsControl(name)] = value;
    }
    EXPECT_EQ(session.submit(answer.dump()), c.commands);
    EXPECT_EQ(session.lastMessage(), c.message);
    EXPECT_EQ(session.steve.chat().size(), 2U) << "one opening notice, one answer";
}

const std::string kKeepOn = "§e死亡不掉落§r: §3→ §a开启";
const std::string kKeepOff = "§e死亡不掉落§r: §3→ §c关闭";

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerTable,
    ::testing::Values(
        AnswerCase{"unchanged", {}, {}, kNoChange},
        AnswerCase{"switch_0_is_off", {{"keepinventory", 0}}, {"gamerule keepinventory false"}, applied({kKeepOff})},
        AnswerCase{"switch_2_is_on", {{"keepinventory", 2}}, {"gamerule keepinventory true"}, applied({kKeepOn})},
        AnswerCase{"switch_3_is_off", {{"keepinventory", 3}}, {"gamerule keepinventory false"}, applied({kKeepOff})},
        AnswerCase{
            "switch_minus_1_is_off", {{"keepinventory", -1}}, {"gamerule keepinventory false"}, applied({kKeepOff})},
        AnswerCase{"switch_true_reads_1", {{"keepinventory", true}}, {}, kNoChange},
        AnswerCase{
            "switch_false_reads_0", {{"keepinventory", false}}, {"gamerule keepinventory false"}, applied({kKeepOff})},
        AnswerCase{"switch_2_7_reads_2", {{"keepinventory", 2.7}}, {"gamerule keepinventory true"}, applied({kKeepOn})},
        AnswerCase{"switches_in_catalogue_order",
                   {{"recipesunlock", 0}, {"commandblockoutput", 2}, {"pvp", 0}},
                   {"gamerule commandblockoutput true", "gamerule pvp false", "gamerule recipesunlock false"},
                   applied({"§e命令方块执行后显示信息§r: §3→ §a开启", "§e玩家互相攻击§r: §3→ §c关闭",
                            "§e自动解锁配方§r: §3→ §c关闭"})},
        AnswerCase{"slider_half_rounds_away_from_zero",
                   {{"spawnradius", 10.5}},
                   {"gamerule spawnradius 11"},
                   applied({"§e出生点范围§r: §c5 §3→ §a11"})},
        AnswerCase{"slider_minus_half_is_minus_1_below_range", {{"spawnradius", -0.5}}, {}, failures(1)},
        AnswerCase{"slider_integer",
                   {{"playerssleepingpercentage", 50}},
                   {"gamerule playerssleepingpercentage 50"},
                   applied({"§e跳过夜晚所需玩家§r: §c100 §3→ §a50"})},
        AnswerCase{"slider_boolean",
                   {{"spawnradius", true}},
                   {},
                   kError + "[json.exception.type_error.302] type must be number, but is boolean"},
        AnswerCase{"slider_string",
                   {{"spawnradius", "10"}},
                   {},
                   kError + "[json.exception.type_error.302] type must be number, but is string"},
        AnswerCase{"text_with_blank_and_letters",
                   {{"randomtickspeed", " 42abc"}},
                   {"gamerule randomtickspeed 42"},
                   applied({"§e随机刻速度§r: §c1 §3→ §a42"})},
        AnswerCase{"text_empty", {{"randomtickspeed", ""}}, {}, failures(1)},
        AnswerCase{"text_letters", {{"randomtickspeed", "abc"}}, {}, failures(1)},
        AnswerCase{"text_beyond_32_bits", {{"functioncommandlimit", "4294967306"}}, {}, failures(1)},
        AnswerCase{"text_number_not_a_string",
                   {{"randomtickspeed", 5}},
                   {},
                   kError + "[json.exception.type_error.302] type must be string, but is number"},
        AnswerCase{"text_at_lower_bound",
                   {{"randomtickspeed", "0"}},
                   {"gamerule randomtickspeed 0"},
                   applied({"§e随机刻速度§r: §c1 §3→ §a0"})},
        AnswerCase{"text_at_upper_bound",
                   {{"randomtickspeed", "4096"}},
                   {"gamerule randomtickspeed 4096"},
                   applied({"§e随机刻速度§r: §c1 §3→ §a4096"})},
        AnswerCase{"text_below_lower_bound", {{"randomtickspeed", "-1"}}, {}, failures(1)},
        AnswerCase{"text_above_upper_bound", {{"randomtickspeed", "4097"}}, {}, failures(1)},
        AnswerCase{"slider_at_bounds",
                   {{"spawnradius", 0}, {"playerssleepingpercentage", 0}},
                   {"gamerule spawnradius 0", "gamerule playerssleepingpercentage 0"},
                   applied({"§e出生点范围§r: §c5 §3→ §a0", "§e跳过夜晚所需玩家§r: §c100 §3→ §a0"})},
        AnswerCase{"slider_past_bounds", {{"spawnradius", 129}, {"playerssleepingpercentage", 101}}, {}, failures(2)},
        AnswerCase{"text_equal_to_old_value", {{"functioncommandlimit", " 10000 tail"}}, {}, kNoChange},
        AnswerCase{"slider_equal_to_old_value", {{"spawnradius", 4.6}}, {}, kNoChange},
        AnswerCase{
            "dropdown_1_is_peaceful", {{"difficulty", 1}}, {"difficulty 0"}, applied({"§e游戏难度§r: §3→ §a和平"})},
        AnswerCase{"dropdown_4_is_hard", {{"difficulty", 4}}, {"difficulty 3"}, applied({"§e游戏难度§r: §3→ §a困难"})},
        AnswerCase{"dropdown_5_is_a_failure", {{"difficulty", 5}}, {}, failures(1)},
        AnswerCase{"dropdown_negative_is_no_change", {{"difficulty", -3}}, {}, kNoChange},
        AnswerCase{"failure_beside_successes",
                   {{"difficulty", 2}, {"keepinventory", 2}, {"playerssleepingpercentage", 101}},
                   {"difficulty 1", "gamerule keepinventory true"},
                   kHeading + "§e游戏难度§r: §3→ §a简单\n" + kKeepOn + "\n§c失败: 1\n"},
        AnswerCase{"dropdown_wide_integer_does_not_wrap_to_2", {{"difficulty", 4294967298LL}}, {}, failures(1)},
        AnswerCase{"dropdown_wide_negative_does_not_wrap_to_1", {{"difficulty", -4294967295LL}}, {}, kNoChange},
        AnswerCase{"dropdown_largest_unsigned", {{"difficulty", 18446744073709551615ULL}}, {}, failures(1)},
        AnswerCase{"dropdown_huge_float", {{"difficulty", 1e300}}, {}, failures(1)},
        AnswerCase{"switch_wide_integer_does_not_wrap_to_1",
                   {{"keepinventory", 4294967297LL}},
                   {"gamerule keepinventory false"},
                   applied({kKeepOff})},
        AnswerCase{"switch_huge_float_is_off",
                   {{"keepinventory", -1e300}},
                   {"gamerule keepinventory false"},
                   applied({kKeepOff})},
        AnswerCase{"slider_wide_integer_does_not_wrap_to_10", {{"spawnradius", 4294967306LL}}, {}, failures(1)},
        AnswerCase{"slider_huge_float", {{"spawnradius", 1e300}}, {}, failures(1)}),
    [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

struct RawCase {
    const char *name;
    std::string answer;
    std::string messageStart;
};

class RawAnswerTable : public ::testing::TestWithParam<RawCase> {};

TEST_P(RawAnswerTable, IsReportedAsAnErrorAndDispatchesNothing)
{
    const auto &c = GetParam();
    PluginSession session;
    session.openForm();
    EXPECT_THAT(session.submit(c.answer), IsEmpty());
    EXPECT_THAT(session.lastMessage(), ::testing::StartsWith(c.messageStart));
}

INSTANTIATE_TEST_SUITE_P(
    RawAnswers, RawAnswerTable,
    ::testing::Values(
        RawCase{"empty_array", "[]", kError + "[json.exception.type_error.302] type must be number, but is null"},
        RawCase{"object", "{}",
                kError + "[json.exception.type_error.305] cannot use operator[] with a numeric argument "
                         "with object"},
        RawCase{"null", "null", kError + "[json.exception.type_error.302] type must be number, but is null"},
        RawCase{"string", R"("answer")",
                kError + "[json.exception.type_error.305] cannot use operator[] with a numeric argument "
                         "with string"},
        RawCase{"number", "3",
                kError + "[json.exception.type_error.305] cannot use operator[] with a numeric argument "
                         "with number"}),
    [](const ::testing::TestParamInfo<RawCase> &info) { return std::string(info.param.name); });

// The locator bar switch follows the game release the server reports: from 26.30 on the game has no "locatorbar"
// rule and sets the locator bar by player waypoints. Servers report "1.21.124" (0.10) or "26.33" (0.11).
struct ReleaseCase {
    const char *name;
    std::string minecraftVersion;
    bool playerWaypoints;
};

/// The plugin built for servers, on a server that reports the release, answering the locator bar switch at this
/// position; the commands it ran and its reply.
struct LocatorBarAnswer {
    std::vector<std::string> commands;
    std::string reply;
};

LocatorBarAnswer switchLocatorBar(const std::string &minecraftVersion, int position, std::uint8_t refusalMask = 0)
{
    const LoadedPlugin loaded(TAVRIN_PLUGIN_PATH);
    RecordingServer server(refusalMask, minecraftVersion);
    RecordingPlayer player(server);
    EnabledPlugin enabled(loaded.plugin(), server);
    enabled.runTavrin(player);
    const auto &form = player.modalForms().front();
    auto answer = Json::parse(FormAnswer(form).text());
    answer[settingsControl("locatorbar")] = position;
    form.getOnSubmit()(&player, answer.dump());
    LocatorBarAnswer seen{{}, player.messages().back()};
    for (const auto &command : server.commands()) {
        seen.commands.push_back(command.line);
    }
    return seen;
}

class LocatorBarByRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(LocatorBarByRelease, OnAndOffSendTheReleasesCommandAndTheSwitchsOwnLine)
{
    const auto &c = GetParam();
    const auto on = switchLocatorBar(c.minecraftVersion, 2);
    const auto off = switchLocatorBar(c.minecraftVersion, 0);
    if (c.playerWaypoints) {
        EXPECT_THAT(on.commands, ElementsAre("gamerule playerwaypoints everyone"));
        EXPECT_THAT(off.commands, ElementsAre("gamerule playerwaypoints off"));
    }
    else {
        EXPECT_THAT(on.commands, ElementsAre("gamerule locatorbar true"));
        EXPECT_THAT(off.commands, ElementsAre("gamerule locatorbar false"));
    }
    EXPECT_EQ(on.reply, applied({"§e罗盘定位栏§r: §3→ §a开启"}));
    EXPECT_EQ(off.reply, applied({"§e罗盘定位栏§r: §3→ §c关闭"}));
}

INSTANTIATE_TEST_SUITE_P(
    Releases, LocatorBarByRelease,
    ::testing::Values(ReleaseCase{"v0_10_server", "1.21.124", false}, ReleaseCase{"last_with_the_rule", "26.20", false},
                      ReleaseCase{"last_with_the_rule_long", "1.26.20", false},
                      ReleaseCase{"patch_before", "1.26.29", false}, ReleaseCase{"first_without", "26.30", true},
                      ReleaseCase{"first_without_long", "1.26.30", true}, ReleaseCase{"v0_11_6_server", "26.33", true},
                      ReleaseCase{"later_year", "27.0", true}, ReleaseCase{"empty", "", false},
                      ReleaseCase{"letters", "abc", false}, ReleaseCase{"patch_not_a_number", "1.x", false},
                      ReleaseCase{"three_numbers_not_led_by_1", "2.26.30", false},
                      ReleaseCase{"four_numbers", "1.26.30.1", false}, ReleaseCase{"one_number", "26", false},
                      ReleaseCase{"trailing_dot", "26.30.", false}, ReleaseCase{"blank_before", " 26.30", false},
                      ReleaseCase{"minus_sign", "-26.30", false}, ReleaseCase{"beyond_int", "26.99999999999", false}),
    [](const ::testing::TestParamInfo<ReleaseCase> &info) { return std::string(info.param.name); });

TEST(Answer, ARefusedPlayerWaypointsCommandCountsAsTheSwitchsOneFailure)
{
    const auto refused = switchLocatorBar("26.33", 2, 0x01);
    EXPECT_THAT(refused.commands, ElementsAre("gamerule playerwaypoints everyone"));
    EXPECT_EQ(refused.reply, failures(1));
}

TEST(Answer, AnArrayEndingAmongTheSwitchesKeepsWhatRanBeforeTheError)
{
    PluginSession session;
    auto answer = session.unchangedAnswer();
    answer[settingsControl("difficulty")] = 3;
    answer[settingsControl("commandblockoutput")] = 0;
    answer[settingsControl("dodaylightcycle")] = 2;
    answer.erase(answer.begin() + static_cast<std::ptrdiff_t>(settingsControl("dodaylightcycle")) + 1, answer.end());
    const auto commands = session.submit(answer.dump());
    EXPECT_THAT(commands,
                ElementsAre("difficulty 2", "gamerule commandblockoutput false", "gamerule dodaylightcycle true"));
    EXPECT_EQ(session.lastMessage(), kError + "[json.exception.type_error.302] type must be number, but is null");
    const auto &world = session.host.server().world();
    EXPECT_EQ(world.difficulty(), 2);
    EXPECT_EQ(WorldState::format(*world.rule("commandblockoutput")), "false");
}

TEST(Answer, APlayerWhoLostTheRightChangesNothing)
{
    for (const bool revokeOnly : {true, false}) {
        PluginSession session;
        auto answer = session.unchangedAnswer();
        answer[settingsControl("keepinventory")] = 2;
        if (revokeOnly) {
            session.steve.revoke("tavrin.admin");
        }
        else {
            session.steve.setOp(false);
        }
        EXPECT_THAT(session.submit(answer.dump()), IsEmpty());
        EXPECT_EQ(session.lastMessage(), "§c你没有权限修改游戏规则");
        EXPECT_EQ(WorldState::format(*session.host.server().world().rule("keepinventory")), "false");
    }
}

TEST(Answer, ANullPlayerIsIgnoredByBothCallbacks)
{
    PluginSession session;
    const auto form = session.openForm();
    session.steve.closeForm();
    form.getOnSubmit()(nullptr, "[null, 3]");
    form.getOnClose()(nullptr);
    EXPECT_THAT(session.host.server().dispatched().size(), 1U) << "only the /tavrin that opened the form";
    EXPECT_EQ(session.steve.chat().size(), 1U);
}

}  // namespace

}  // namespace devhost
