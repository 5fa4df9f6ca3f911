#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/builtin_rules.h"
#include "form/form_answer.h"

namespace tavrin {

namespace {

// The unchanged answer to the built-in form, with the elements a test moves.
std::string answerWith(int difficulty, int firstSwitch, int keepInventory, const char *spawnRadius)
{
    std::string answer = "[null," + std::to_string(difficulty) + ",null";
    for (int i = 0; i < 33; ++i) {
        answer += "," + std::to_string(i == 0 ? firstSwitch : i == 16 ? keepInventory : 1);
    }
    return answer + R"(,null,"10000","65535","1",)" + spawnRadius + ",100,null]";
}

struct Server {
    std::vector<std::string> refused;
    std::vector<std::string> commands;
    std::string gameVersion = "1.21.124";

    std::string submit(const std::string &answer)
    {
        const std::map<std::string, std::int32_t> shown{{"functioncommandlimit", 10000},
                                                        {"maxcommandchainlength", 65535},
                                                        {"randomtickspeed", 1},
                                                        {"spawnradius", 5},
                                                        {"playerssleepingpercentage", 100}};
        return applyFormAnswer(answer, builtinBoolRules(), builtinIntRules(), shown, gameVersion,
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
         answerWith(3, 0, 2, "10"),
         {"difficulty 2", "gamerule commandblockoutput false", "gamerule keepinventory true",
          "gamerule spawnradius 10"},
         "§l§6━━━ 本次变更内容 ━━━\n"
         "§e游戏难度§r: §3→ §a普通\n"
         "§e命令方块执行后显示信息§r: §3→ §c关闭\n"
         "§e出生点范围§r: §c5 §3→ §a10\n"
         "§c失败: 1\n"},
        {"every one refused",
         {"difficulty 0", "gamerule commandblockoutput true", "gamerule keepinventory false", "gamerule spawnradius 0"},
         answerWith(1, 2, 0, "0"),
         {"difficulty 0", "gamerule commandblockoutput true", "gamerule keepinventory false", "gamerule spawnradius 0"},
         "§l§6━━━ 本次变更内容 ━━━\n§c失败: 4\n"},
        {"the difficulty refused names no difficulty",
         {"difficulty 3"},
         answerWith(4, 1, 1, "5"),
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
