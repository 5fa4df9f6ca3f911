// The fuzzer is only as good as its oracle: a correct session passes it, and each kind of fault the oracle is
// there to catch, planted in that session, is reported.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>

#include "answer_oracle.h"
#include "settings_controls.h"

namespace {

// Built from the form, so it follows the catalogue when controls move. The commands and report
// below are written out by hand and must be changed along with it.
const std::string kWorkedExample = workedExampleAnswer();

// One line for each change, in the order of the commands, then their count. Only the number's line
// gives an old value, 5.
const std::string kWorkedExampleReport = "§l§6━━━ 本次变更内容 ━━━\n"
                                         "§e游戏难度§r: §3→ §a普通\n"
                                         "§e死亡不掉落§r: §3→ §a开启\n"
                                         "§e出生点范围§r: §c5 §3→ §a10\n"
                                         "§a✓ 3 项设置已成功应用！";

// The order of kServedReleases matters here: entry 0 must be a release that takes "gamerule
// locatorbar", entry 1 one that takes "gamerule playerwaypoints".
const ServedRelease kOldRelease = kServedReleases[0];
const ServedRelease kWaypointsRelease = kServedReleases[1];

// Returns a new session on each call, so a fault planted by one test cannot reach another. Its
// commands ran as the console and were accepted, and errorMessages stays empty; the faults below
// each upset one such fact.
FormSession workedExampleSession()
{
    FormSession session;
    session.commands = {{"difficulty 2", true, true},
                        {"gamerule keepinventory true", true, true},
                        {"gamerule spawnradius 10", true, true}};
    session.messages = {"§a正在打开Tavrin", kWorkedExampleReport};
    session.settingsForms = 1;
    return session;
}

TEST(AnswerOracle, PassesACorrectSession)
{
    // The fault tests rest on this one: if the untouched session were reported too, they would
    // pass without the planted fault being noticed.
    EXPECT_TRUE(findAnswerViolations(kWorkedExample, workedExampleSession(), kOldRelease).empty());
}

// The worked example with the locator bar switched on too: its command is the release's.
TEST(AnswerOracle, HoldsTheLocatorBarSwitchToTheCommandOfTheRelease)
{
    auto answer = nlohmann::json::parse(kWorkedExample);
    // The parsed answer is indexed by control, so the switch is moved in place; 2 is the position
    // for on, as for keepinventory.
    answer[settingsControl("locatorbar")] = 2;
    // Only the locator bar's command varies between the two sessions, so a differing verdict can
    // come from nothing else. It stands after keepinventory and before spawnradius, as in the
    // report, whose count rises to 4.
    const auto session = [](const char *locatorBarCommand) {
        FormSession locatorBarOn;
        locatorBarOn.commands = {{"difficulty 2", true, true},
                                 {"gamerule keepinventory true", true, true},
                                 {locatorBarCommand, true, true},
                                 {"gamerule spawnradius 10", true, true}};
        locatorBarOn.messages = {"§a正在打开Tavrin", "§l§6━━━ 本次变更内容 ━━━\n"
                                                     "§e游戏难度§r: §3→ §a普通\n"
                                                     "§e死亡不掉落§r: §3→ §a开启\n"
                                                     "§e罗盘定位栏§r: §3→ §a开启\n"
                                                     "§e出生点范围§r: §c5 §3→ §a10\n"
                                                     "§a✓ 4 项设置已成功应用！"};
        locatorBarOn.settingsForms = 1;
        return locatorBarOn;
    };
    const auto rule = session("gamerule locatorbar true");
    const auto waypoints = session("gamerule playerwaypoints everyone");
    // Each command is tried against each release: the matching pairs must pass, and the crossed
    // pairs must be reported although the world change they ask for has the same report line.
    EXPECT_TRUE(findAnswerViolations(answer.dump(), rule, kOldRelease).empty());
    EXPECT_TRUE(findAnswerViolations(answer.dump(), waypoints, kWaypointsRelease).empty());
    EXPECT_FALSE(findAnswerViolations(answer.dump(), waypoints, kOldRelease).empty());
    EXPECT_FALSE(findAnswerViolations(answer.dump(), rule, kWaypointsRelease).empty());
}

// The name becomes the last part of the test's name, so it must be unique among the faults and
// hold only letters, digits or underscores, as GoogleTest requires.
struct PlantedFault {
    const char *name;
    std::function<void(FormSession &)> plant;
};

class AnswerOracleCatches : public testing::TestWithParam<PlantedFault> {};

TEST_P(AnswerOracleCatches, APlantedFault)
{
    auto session = workedExampleSession();
    GetParam().plant(session);
    // Asks only that something is reported, not which rule was broken, so a fault that upsets
    // several rules at once also passes.
    EXPECT_FALSE(findAnswerViolations(kWorkedExample, session, kOldRelease).empty());
}

// Changes the text alone and leaves the command's flags as they were. The index counts the worked
// example's commands: 0 is difficulty, 1 keepinventory, 2 spawnradius; it is not checked.
void replaceCommand(FormSession &session, std::size_t index, std::string line)
{
    session.commands[index].line = std::move(line);
}

// Some faults are near misses. "010" is the same number as 10 in other digits, and "keepInventory"
// differs from the key by one capital, so both need an exact comparison of text. CommandLeftOut
// and RefusalNotCounted leave the report claiming 3 applied settings when only 2 commands were
// sent or accepted.
INSTANTIATE_TEST_SUITE_P(
    Faults, AnswerOracleCatches,
    testing::Values(PlantedFault{"RunAsThePlayer", [](auto &s) { s.commands[1].asConsole = false; }},
                    PlantedFault{"SentTwice", [](auto &s) { s.commands.push_back(s.commands[1]); }},
                    PlantedFault{"OutOfOrder", [](auto &s) { std::swap(s.commands[0], s.commands[1]); }},
                    PlantedFault{"ValueOutOfRange", [](auto &s) { replaceCommand(s, 2, "gamerule spawnradius 129"); }},
                    PlantedFault{"LeadingZero", [](auto &s) { replaceCommand(s, 2, "gamerule spawnradius 010"); }},
                    PlantedFault{"UnknownRule", [](auto &s) { replaceCommand(s, 1, "gamerule keepInventory true"); }},
                    PlantedFault{"DifficultyByName", [](auto &s) { replaceCommand(s, 0, "difficulty normal"); }},
                    PlantedFault{"CommandTheAnswerDidNotAskFor",
                                 [](auto &s) { replaceCommand(s, 1, "gamerule pvp false"); }},
                    PlantedFault{"CommandLeftOut", [](auto &s) { s.commands.pop_back(); }},
                    PlantedFault{"NoReply", [](auto &s) { s.messages.pop_back(); }},
                    PlantedFault{"TwoReplies", [](auto &s) { s.messages.push_back("§3没有任何更改"); }},
                    PlantedFault{"ReplyAsAnError", [](auto &s) { s.errorMessages.push_back(s.messages.back()); }},
                    PlantedFault{"NoChangesClaimed", [](auto &s) { s.messages.back() = "§3没有任何更改"; }},
                    PlantedFault{"ErrorClaimed", [](auto &s) { s.messages.back() = "§c处理表单数据时出错: oops"; }},
                    PlantedFault{"RefusalNotCounted", [](auto &s) { s.commands[2].accepted = false; }},
                    PlantedFault{"SecondForm", [](auto &s) { s.settingsForms = 2; }}),
    [](const testing::TestParamInfo<PlantedFault> &info) { return std::string(info.param.name); });

}  // namespace
