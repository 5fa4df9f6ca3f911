#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

#include "console/console_error.h"
#include "console/console_session.h"
#include "console/text_style.h"
#include "session/host_session.h"
#include "settings_controls.h"

namespace devhost {

namespace {

/// A control's index as the form's view writes it, at the start of its row: right-aligned in three columns.
std::string row(const char *control)
{
    auto index = std::to_string(settingsControl(control));
    return std::string(3 - index.size(), ' ') + index;
}

/// A control's index, as an error names it.
std::string index(const char *control)
{
    return std::to_string(settingsControl(control));
}

/// Steve, an operator, has the form open and has switched keepinventory on in his answer; Alex, no operator,
/// has no form.
class ConsoleSessionTest : public testing::Test {
protected:
    ConsoleSessionTest() : host(TAVRIN_PLUGIN_LIBRARY), session(host, out, TextStyle(false))
    {
        session.run("join Alex");
        session.run("/tavrin");
        session.run("set Steve 死亡不掉落 2");
        out.str("");
    }

    const HostServer &server()
    {
        return host.server();
    }

    const HostPlayer &steve()
    {
        return host.player("Steve");
    }

    HostSession host;
    std::ostringstream out;
    ConsoleSession session;
};

TEST_F(ConsoleSessionTest, ShowsEventsAsTheyHappenWithoutCodesWhenPlain)
{
    session.run("close Steve");
    session.run("/tavrin");
    EXPECT_EQ(out.str(), "Steve closed the form\n"
                         "to Steve: 表单已取消\n"
                         "to Steve: 正在打开Tavrin\n"
                         "Steve sees the form Tavrin (form Steve shows it)\n"
                         "Steve ran \"tavrin\": ok\n");
}

TEST_F(ConsoleSessionTest, FormShowsEachControlWithItsChoicesAndTheAnswerBeingPrepared)
{
    session.run("set Steve 出生点范围 10");
    session.run("form Steve");
    const auto shown = out.str();
    EXPECT_NE(
        shown.find("Form Tavrin open for Steve, " + std::to_string(settingsLayout().controlCount()) + " controls"),
        std::string::npos)
        << shown;
    EXPECT_NE(shown.find("\n" + row("difficulty") + " drop-down   游戏难度 (可选)  点击下拉菜单选择要设置的难度\n"),
              std::string::npos);
    EXPECT_NE(shown.find("\n" + row("keepinventory") +
                         " step slider 死亡不掉落  开启后玩家死亡保留背包物品和经验\n"
                         "                choices: 0 关 | 1 不设置 | 2 开   value: 开\n"),
              std::string::npos);
    EXPECT_NE(shown.find("\n" + row("spawnradius") + " slider      出生点范围"), std::string::npos);
    EXPECT_NE(shown.find("range: 0.0 to 128.0, step 1.0   value: 10.0\n"), std::string::npos);
    EXPECT_NE(shown.find("\n " + std::to_string(settingsLayout().closingLine()) + " label       点击提交后立即生效"),
              std::string::npos);
    EXPECT_EQ(shown.find("§"), std::string::npos);
}

// The buttons are numbered among themselves, as the client sends them; the texts between them are not.
TEST(ConsoleButtonForms, FormShowsTheTextAndEachButtonWithItsNumber)
{
    struct Case {
        const char *line;
        const char *shown;
    };
    const Case cases[] = {
        {"/forms action", "Form Pick one open for Steve, an action form with 2 buttons (press Steve BUTTON, or close "
                          "Steve):\n"
                          "                Which way?\n"
                          "    header      Ways\n"
                          "  0 button      North\n"
                          "    label       or\n"
                          "    divider     \n"
                          "  1 button      South   icon: textures/ui/south\n"},
        {"/forms message", "Form Sure? open for Steve, a message form with 2 buttons (press Steve BUTTON, or close "
                           "Steve):\n"
                           "                Go now?\n"
                           "  0 button      Yes\n"
                           "  1 button      No\n"},
    };
    for (const auto &c : cases) {
        HostSession host(FIXTURE_FORMS);
        std::ostringstream out;
        ConsoleSession session(host, out, TextStyle(false));
        session.run("grant Steve fixture.first");
        session.run(c.line);
        out.str("");
        session.run("form Steve");
        EXPECT_EQ(out.str(), c.shown);
    }
}

TEST(ConsoleGreeting, NamesTheCommandsOfThePluginLoaded)
{
    HostSession host(FIXTURE_FORMS);
    std::ostringstream out;
    ConsoleSession session(host, out, TextStyle(false));
    out.str("");
    session.showHint();
    const auto greeting = out.str();
    EXPECT_NE(greeting.find("\n  /forms                    Steve runs /forms: "), std::string::npos) << greeting;
    EXPECT_NE(greeting.find("\n  /open                     Steve runs /open: "), std::string::npos) << greeting;
    EXPECT_EQ(greeting.find("tavrin"), std::string::npos) << greeting;
}

TEST_F(ConsoleSessionTest, ColouredOutputCarriesTheFormsCodesAsTerminalColours)
{
    std::ostringstream coloured;
    HostSession another(TAVRIN_PLUGIN_LIBRARY);
    ConsoleSession colourful(another, coloured, TextStyle(true));
    colourful.run("/tavrin");
    colourful.run("set Steve 死亡不掉落 2");
    colourful.run("submit Steve");
    EXPECT_NE(coloured.str().find("\x1b[92m✓ 1 项设置已成功应用！\x1b[0m"), std::string::npos) << coloured.str();
}

struct BadLine {
    std::string line;
    std::string error;
};

class BadConsoleInput : public ConsoleSessionTest, public testing::WithParamInterface<BadLine> {};

TEST_P(BadConsoleInput, IsOneClearErrorAndChangesNothing)
{
    const auto chatBefore = steve().chat();
    const auto commandsBefore = server().dispatched().size();
    try {
        session.run(GetParam().line);
        ADD_FAILURE() << "no error for " << GetParam().line;
    }
    catch (const ConsoleError &error) {
        EXPECT_EQ(std::string(error.what()), GetParam().error);
    }
    EXPECT_EQ(steve().chat(), chatBefore);
    EXPECT_EQ(server().dispatched().size(), commandsBefore);
    EXPECT_EQ(server().world().rules(), WorldState(server().world().ruleSet()).rules());

    // The session goes on with the answer Steve was preparing.
    session.run("submit Steve");
    EXPECT_EQ(steve().chat().back().text,
              "§l§6━━━ 本次变更内容 ━━━\n§e死亡不掉落§r: §3→ §a开启\n§a✓ 1 项设置已成功应用！");
    EXPECT_EQ(*server().world().rule("keepinventory"), WorldState::RuleValue(true));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadConsoleInput,
    testing::Values(
        BadLine{"bogus", "unknown command 'bogus' (help lists them)"}, BadLine{"quit now", "unexpected 'now'"},
        BadLine{"set Steve 死亡不掉落", "missing VALUE"}, BadLine{"join", "missing NAME"},
        BadLine{"console", "missing LINE"}, BadLine{"as Steve", "missing LINE"},
        BadLine{"grant Steve", "missing PERMISSION"}, BadLine{"join Alex", "Alex is already here"},
        BadLine{"as Herobrine /tavrin", "no player called Herobrine is here (players lists them)"},
        BadLine{"form Herobrine", "no player called Herobrine is here (players lists them)"},
        BadLine{"deop Herobrine", "no player called Herobrine is here (players lists them)"},
        BadLine{"submit Alex", "Alex has no form open"}, BadLine{"answer Alex []", "Alex has no form open"},
        BadLine{"close Alex", "Alex has no form open"},
        BadLine{"set Steve " + std::to_string(settingsLayout().controlCount()) + " 1",
                "control " + std::to_string(settingsLayout().controlCount()) + " does not exist; the form has 0 to " +
                    std::to_string(settingsLayout().closingLine())},
        BadLine{"set Steve TNT爆炸 0", "2 controls' labels hold 'TNT爆炸': " + index("tntexplodes") + " 'TNT爆炸', " +
                                           index("tntexplosiondropdecay") +
                                           " 'TNT爆炸掉落衰减'; name one by more of its label or by its index"},
        BadLine{"set Steve 死亡不掉落 3", "control " + index("keepinventory") + " does not take '3': choose 0 to 2"},
        BadLine{"set Steve 游戏难度 on",
                "control " + index("difficulty") + " does not take 'on': 'on' is not a number"},
        BadLine{"set Steve 出生点范围 129",
                "control " + index("spawnradius") + " does not take '129': choose a number from 0.0 to 128.0"},
        BadLine{"set Steve 出生点范围 nan",
                "control " + index("spawnradius") + " does not take 'nan': 'nan' is not a number"},
        BadLine{"set Steve 出生点范围 -inf",
                "control " + index("spawnradius") + " does not take '-inf': '-inf' is not a number"},
        BadLine{"set Steve " + std::to_string(tavrin::FormLayout::kHint) + " 1",
                "control " + std::to_string(tavrin::FormLayout::kHint) +
                    " does not take '1': this control takes no value"},
        BadLine{"rule nosuchrule", "the game has no rule called nosuchrule"},
        // One grammar for every command: extra words are an error, quotes group blanks.
        BadLine{"join Bob xyz", "join takes op or nothing after the name"},
        BadLine{"join Bob op now", "unexpected 'now'"}, BadLine{"rules now", "unexpected 'now'"},
        BadLine{"players x", "unexpected 'x'"}, BadLine{"form Steve Alex", "unexpected 'Alex'"},
        BadLine{"set Steve 死亡不掉落 2 3", "unexpected '3'"},
        BadLine{"set Steve \"本插件\" 1",
                "no control's label holds '本插件'; the controls that take a value are " + index("difficulty") +
                    " '游戏难度 (可选)', " + index("commandblockoutput") + " '命令方块执行后显示信息', " +
                    index("commandblocksenabled") + " '启用命令方块', " + index("dodaylightcycle") +
                    " '时间流动' and " +
                    std::to_string(settingsLayout().switchRules + settingsLayout().numericRules - 3) + " more"},
        BadLine{"set Steve 随机刻速度 \"4\"2", "a blank must follow the quoted VALUE"},
        BadLine{"join \"Two Words", "the quoted NAME has no closing quote"},
        // What a person typed never reaches the terminal as a command.
        BadLine{"join x\x1b[31mred",
                "the line holds the control character \\x1b at column 7; the console takes printable text"},
        BadLine{std::string("join a\0b", 8),
                "the line holds the control character \\x00 at column 7; the console takes printable text"},
        BadLine{"join a\xc2\x9b"
                "b",
                "the line holds the control character \\u009b at column 7; the console takes printable text"},
        BadLine{"join \xa7\xa7", "the line is not UTF-8 text: byte \\xa7 at column 6"},
        // Names as the game has them.
        BadLine{"join steve", "Steve is already here, and names ignore case"},
        BadLine{"join server", "a player cannot be called Server, the console's name"},
        BadLine{"join a/b", "a player's name holds letters, digits and spaces, not '/'"},
        BadLine{"join \"\"", "a player's name cannot be empty"},
        BadLine{"join \" Steve\"", "a player's name has single spaces between words, none at either end: ' Steve'"},
        BadLine{"join \"Two  Words\"",
                "a player's name has single spaces between words, none at either end: 'Two  Words'"},
        BadLine{"join 一二三四五六七八九十一二三四五六七", "a player's name is 1 to 16 characters, not 17"},
        BadLine{"join a\u200bb", "a player's name cannot hold U+200B: it draws nothing, or only a blank, and the "
                                 "space is the one blank between words"},
        BadLine{"join Console", "a player cannot be called console, the console's name"},
        // The game draws a name's codes, so none may be drawn as a name taken.
        BadLine{"join §cSteve", "§cSteve would be drawn as Steve, who is here"},
        BadLine{"join §l§4STEVE", "§l§4STEVE would be drawn as Steve, who is here"},
        BadLine{"join §cServer", "a player cannot be called Server, the console's name"},
        // Nor may one look like a player here, or like the console.
        BadLine{"join \u0405teve", "\u0405teve looks like Steve, who is here"},
        BadLine{"join \uff33teve", "\uff33teve looks like Steve, who is here"},
        BadLine{"join \u0405erver", "a player cannot be called Server, the console's name"},
        BadLine{"join §r", "a player's name cannot be § codes alone: it would draw nothing"}));

struct NameCase {
    std::string typed;
    /// The name's line in players, up to the comma: the name as typed, "§" codes and all.
    std::string listed;
};

class NamesTheGameAllows : public ConsoleSessionTest, public testing::WithParamInterface<NameCase> {};

TEST_P(NamesTheGameAllows, JoinAndAreListedAndReachedAsTyped)
{
    session.run("join " + GetParam().typed + " op");
    session.run("players");
    EXPECT_NE(out.str().find("\n" + GetParam().listed + ", operator\n"), std::string::npos) << out.str();
    session.run("as " + GetParam().typed + " /tavrin");
    session.run("close " + GetParam().typed);
    EXPECT_EQ(host.player(GetParam().listed.substr(2)).chat().back().text, "§c表单已取消");
}

INSTANTIATE_TEST_SUITE_P(
    Names, NamesTheGameAllows,
    testing::Values(NameCase{"史蒂夫", "  史蒂夫"}, NameCase{"Ünïcode§a史", "  Ünïcode§a史"},
                    NameCase{"§cRed", "  §cRed"}, NameCase{"§中x", "  §中x"}, NameCase{"\"Two Words\"", "  Two Words"},
                    NameCase{"一二三四五六七八九十一二三四五六", "  一二三四五六七八九十一二三四五六"}));

TEST_F(ConsoleSessionTest, AMessageOfSeveralLinesStaysAlignedUnderAWideOrCodedName)
{
    for (const std::string name : {"史蒂夫", "§c§lRed"}) {
        session.run("join " + name + " op");
        session.run("as " + name + " /tavrin");
        session.run("set " + name + " 死亡不掉落 2");
        out.str("");
        session.run("submit " + name);
        const auto columns = name == "史蒂夫" ? 11 : 8;
        EXPECT_NE(out.str().find(": ━━━ 本次变更内容 ━━━\n" + std::string(columns, ' ') + "死亡不掉落: → 开启\n"),
                  std::string::npos)
            << out.str();
    }
}

TEST_F(ConsoleSessionTest, PlayersListsACodedNameAsTypedInColourToo)
{
    std::ostringstream coloured;
    HostSession another(TAVRIN_PLUGIN_LIBRARY);
    ConsoleSession colourful(another, coloured, TextStyle(true));
    colourful.run("join §cRed op");
    colourful.run("players");
    EXPECT_NE(coloured.str().find("\n  §cRed, operator\n"), std::string::npos) << coloured.str();
    EXPECT_NE(coloured.str().find("\n  Steve, operator, current\n"), std::string::npos) << coloured.str();
}

TEST_F(ConsoleSessionTest, PlayersAreNamedWhateverTheCaseAsTheGameFindsThem)
{
    session.run("op alex");
    EXPECT_TRUE(host.player("Alex").isOp());
    session.run("as ALEX /tavrin");
    session.run("set alex 死亡不掉落 2");
    session.run("submit alex");
    EXPECT_EQ(host.player("Alex").chat().back().text,
              "§l§6━━━ 本次变更内容 ━━━\n§e死亡不掉落§r: §3→ §a开启\n§a✓ 1 项设置已成功应用！");
    session.run("leave steve");
    session.run("players");
    EXPECT_NE(out.str().find("Steve left\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\n  Alex, operator, current\n"), std::string::npos) << out.str();
}

TEST_F(ConsoleSessionTest, AFullServerRefusesOneMorePlayerUntilOneLeaves)
{
    for (auto joined = server().players().size(); joined < HostSession::kMostPlayers; ++joined) {
        session.run("join P" + std::to_string(joined));
    }
    try {
        session.run("join Late");
        ADD_FAILURE() << "a player joined a full server";
    }
    catch (const ConsoleError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "the dev host holds at most 64 players, and as many are here; one must leave first");
    }
    EXPECT_EQ(server().players().size(), HostSession::kMostPlayers);
    session.run("leave P2");
    session.run("join Late");
    EXPECT_NE(server().findPlayer("Late"), nullptr);
}

TEST_F(ConsoleSessionTest, RawAnswerThatIsNotJsonIsRefusedWithTheParsersMessageAndReachesNoPlugin)
{
    const auto chatBefore = steve().chat();
    const auto commandsBefore = server().dispatched().size();
    std::string parseError;
    try {
        const auto parsed = nlohmann::json::parse("not json");
        ADD_FAILURE() << "parsed as " << parsed.dump();
    }
    catch (const nlohmann::json::exception &error) {
        parseError = error.what();
    }
    try {
        session.run("answer Steve not json");
        ADD_FAILURE() << "a text that is not JSON was sent";
    }
    catch (const ConsoleError &error) {
        EXPECT_EQ(std::string(error.what()), "the answer is not JSON, so no server would pass it on: " + parseError);
    }
    EXPECT_EQ(steve().chat(), chatBefore);
    EXPECT_EQ(server().dispatched().size(), commandsBefore);
    EXPECT_NE(steve().openForm(), nullptr);
    EXPECT_EQ(out.str().find("submits"), std::string::npos) << out.str();
}

TEST_F(ConsoleSessionTest, QuotedTextKeepsItsLeadingBlank)
{
    session.run("set Steve 随机刻速度 \" 42abc\"");
    session.run("submit Steve");
    EXPECT_EQ(*server().world().rule("randomtickspeed"), WorldState::RuleValue(42));
}

}  // namespace

}  // namespace devhost
