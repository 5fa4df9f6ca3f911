#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue/builtin_rules.h"
#include "form/form_answer.h"
#include "settings_controls.h"

namespace tavrin {

namespace {

/// The value each numeric control starts on, as the plugin shows the form: its rule's default.
std::map<std::string, std::int32_t> shownDefaults()
{
    std::map<std::string, std::int32_t> shown;
    for (const auto &rule : builtinIntRules()) {
        shown[rule.key] = rule.defaultValue;
    }
    return shown;
}

struct Server {
    std::vector<std::string> refused;
    std::vector<std::string> commands;
    std::string gameVersion = "1.21.124";

    std::string submit(const std::string &answer)
    {
        return applyFormAnswer(answer, builtinBoolRules(), builtinIntRules(), shownDefaults(), gameVersion,
                               [this](const std::string &line) {
                                   commands.push_back(line);
                                   return std::find(refused.begin(), refused.end(), line) == refused.end();
                               });
    }
};

struct RefusalCase {
    const char *what;
    std::vector<std::string> refused;
    std::string answer;
    std::vector<std::string> commands;
    std::string message;
};

// Whatever the server refuses counts once each; the changes it took keep their lines, and any failure drops the
// success line.
TEST(FormAnswerFailures, RefusedCommandsAreCountedAndTheRestReported)
{
    const RefusalCase cases[] = {
        {"one refused among several",
         {"gamerule keepinventory true"},
         settingsAnswer(
             {{"difficulty", "3"}, {"commandblockoutput", "0"}, {"keepinventory", "2"}, {"spawnradius", "10"}}),
         {"difficulty 2", "gamerule commandblockoutput false", "gamerule keepinventory true",
          "gamerule spawnradius 10"},
         "§l§6━━━ 本次变更内容 ━━━\n"
         "§e游戏难度§r: §3→ §a普通\n"
         "§e命令方块执行后显示信息§r: §3→ §c关闭\n"
         "§e出生点范围§r: §c5 §3→ §a10\n"
         "§c失败: 1\n"},
        {"every one refused",
         {"difficulty 0", "gamerule commandblockoutput true", "gamerule keepinventory false", "gamerule spawnradius 0"},
         settingsAnswer(
             {{"difficulty", "1"}, {"commandblockoutput", "2"}, {"keepinventory", "0"}, {"spawnradius", "0"}}),
         {"difficulty 0", "gamerule commandblockoutput true", "gamerule keepinventory false", "gamerule spawnradius 0"},
         "§l§6━━━ 本次变更内容 ━━━\n§c失败: 4\n"},
        {"the difficulty refused names no difficulty",
         {"difficulty 3"},
         settingsAnswer({{"difficulty", "4"}}),
         {"difficulty 3"},
         "§l§6━━━ 本次变更内容 ━━━\n§c失败: 1\n"},
    };
    for (const auto &[what, refused, answer, commands, message] : cases) {
        SCOPED_TRACE(what);
        Server server{refused, {}};
        EXPECT_EQ(server.submit(answer), message);
        EXPECT_EQ(server.commands, commands);
    }
}

// No server passes on text that is not JSON, but the handling must still name it rather than act on it.
struct NotJson {
    const char *name;
    std::string answer;
};

class NotJsonAnswer : public ::testing::TestWithParam<NotJson> {};

TEST_P(NotJsonAnswer, IsReportedAsTheParsersErrorAndDispatchesNothing)
{
    Server server;
    EXPECT_THAT(server.submit(GetParam().answer),
                ::testing::StartsWith("§c处理表单数据时出错: [json.exception.parse_error.101] parse error"));
    EXPECT_THAT(server.commands, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, NotJsonAnswer,
                         ::testing::Values(NotJson{"words", "not json"}, NotJson{"comment", "[null, 1] // note"},
                                           NotJson{"empty_text", ""}, NotJson{"cut_short", "[null,2,null,1,"}),
                         [](const ::testing::TestParamInfo<NotJson> &info) { return std::string(info.param.name); });

}  // namespace

}  // namespace tavrin
