#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/world_state.h"

namespace devhost {

namespace {

/// The game's answer to a bare "gamerule" in a fresh world: every rule, alphabetical, at its default.
constexpr const char *defaultListing =
    "commandblockoutput = true, commandblocksenabled = true, dodaylightcycle = true, doentitydrops = true, "
    "dofiretick = true, doimmediaterespawn = false, doinsomnia = true, dolimitedcrafting = false, "
    "domobloot = true, domobspawning = true, dotiledrops = true, doweathercycle = true, drowningdamage = true, "
    "falldamage = true, firedamage = true, freezedamage = true, functioncommandlimit = 10000, "
    "keepinventory = false, locatorbar = true, maxcommandchainlength = 65535, mobgriefing = true, "
    "naturalregeneration = true, playerssleepingpercentage = 100, projectilescanbreakblocks = true, pvp = true, "
    "randomtickspeed = 1, recipesunlock = true, respawnblocksexplode = true, sendcommandfeedback = true, "
    "showbordereffect = true, showcoordinates = false, showdaysplayed = false, showdeathmessages = true, "
    "showrecipemessages = true, showtags = true, spawnradius = 5, tntexplodes = true, "
    "tntexplosiondropdecay = false";

struct CommandCase {
    const char *line;
    bool success;
    const char *message;
};

void PrintTo(const CommandCase &command, std::ostream *out)
{
    *out << '"' << command.line << '"';
}

void expectAnswer(RuleSet release, const CommandCase &command)
{
    WorldState world(release);
    const CommandOutcome outcome = world.execute(command.line);
    EXPECT_EQ(outcome.success, command.success);
    EXPECT_EQ(outcome.message, command.message);
    if (!outcome.success) {
        const WorldState fresh(release);
        EXPECT_EQ(world.rules(), fresh.rules());
        EXPECT_EQ(world.difficulty(), fresh.difficulty());
    }
}

/// Releases 1.21.80 to 1.26.20.
class WorldCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(WorldCommand, AnswersAsTheGameAndChangesNothingWhenItFails)
{
    expectAnswer(RuleSet::UpTo1_26_20, GetParam());
}

/// Releases from 1.26.30, where player waypoints replace the locator bar.
class WaypointWorldCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(WaypointWorldCommand, AnswersAsTheGameAndChangesNothingWhenItFails)
{
    expectAnswer(RuleSet::From1_26_30, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Gamerule, WaypointWorldCommand,
    testing::Values(
        CommandCase{"gamerule locatorbar true", false, "No game rule called 'locatorbar' is available"},
        CommandCase{"gamerule locatorbar", false, "No game rule called 'locatorbar' is available"},
        CommandCase{"gamerule playerwaypoints", true, "playerwaypoints = everyone"},
        CommandCase{"gamerule playerwaypoints off", true, "Game rule playerwaypoints has been updated to off"},
        CommandCase{"gamerule PlayerWaypoints everyone", true,
                    "Game rule playerwaypoints has been updated to everyone"},
        CommandCase{"gamerule playerwaypoints false", false, "Invalid type used for game rule 'playerwaypoints'"},
        CommandCase{"gamerule pvp off", false, "Invalid type used for game rule 'pvp'"},
        CommandCase{"gamerule playerwaypoints nobody", false,
                    "Syntax error: Unexpected \"nobody\": at \"gamerule playerwaypoints >>nobody<<\""},
        CommandCase{"gamerule pvp false", true, "Game rule pvp has been updated to false"}));

INSTANTIATE_TEST_SUITE_P(
    Gamerule, WorldCommand,
    testing::Values(
        CommandCase{"gamerule", true, defaultListing}, CommandCase{"gamerule spawnradius", true, "spawnradius = 5"},
        CommandCase{"gamerule KeepInventory", true, "keepinventory = false"},
        CommandCase{"gamerule keepinventory true", true, "Game rule keepinventory has been updated to true"},
        CommandCase{"gamerule PVP false", true, "Game rule pvp has been updated to false"},
        CommandCase{"GAMERULE pvp false", true, "Game rule pvp has been updated to false"},
        CommandCase{"gamerule pvp true", true, "Game rule pvp has been updated to true"},
        CommandCase{"  gamerule   spawnradius\t10 ", true, "Game rule spawnradius has been updated to 10"},
        CommandCase{"gamerule randomtickspeed -2147483648", true,
                    "Game rule randomtickspeed has been updated to -2147483648"},
        CommandCase{"gamerule functioncommandlimit 2147483647", true,
                    "Game rule functioncommandlimit has been updated to 2147483647"},
        CommandCase{"gamerule locatorbar false", true, "Game rule locatorbar has been updated to false"},
        CommandCase{"gamerule nosuchrule", false, "No game rule called 'nosuchrule' is available"},
        CommandCase{"gamerule NoSuch true", false, "No game rule called 'NoSuch' is available"},
        CommandCase{"gamerule playerwaypoints off", false,
                    "Syntax error: Unexpected \"off\": at \"gamerule playerwaypoints >>off<<\""},
        CommandCase{"gamerule pvp 1", false, "Invalid type used for game rule 'pvp'"},
        CommandCase{"gamerule spawnradius true", false, "Invalid type used for game rule 'spawnradius'"},
        CommandCase{"gamerule pvp TRUE", false, "Syntax error: Unexpected \"TRUE\": at \"gamerule pvp >>TRUE<<\""},
        CommandCase{"gamerule spawnradius 2147483648", false,
                    "Syntax error: Unexpected \"2147483648\": at \"gamerule spawnradius >>2147483648<<\""},
        CommandCase{"gamerule spawnradius 10x", false,
                    "Syntax error: Unexpected \"10x\": at \"gamerule spawnradius >>10x<<\""},
        CommandCase{"gamerule spawnradius 1.5", false,
                    "Syntax error: Unexpected \"1.5\": at \"gamerule spawnradius >>1.5<<\""},
        CommandCase{"gamerule pvp true  extra", false,
                    "Syntax error: Unexpected \"extra\": at \"gamerule pvp true  >>extra<<\""},
        CommandCase{"gamerule nosuch abc", false, "Syntax error: Unexpected \"abc\": at \"gamerule nosuch >>abc<<\""}));

INSTANTIATE_TEST_SUITE_P(
    Difficulty, WorldCommand,
    testing::Values(CommandCase{"difficulty 0", true, "Set game difficulty to peaceful"},
                    CommandCase{"difficulty 1", true, "Set game difficulty to easy"},
                    CommandCase{"difficulty 2", true, "Set game difficulty to normal"},
                    CommandCase{"difficulty 3", true, "Set game difficulty to hard"},
                    CommandCase{"difficulty hard", true, "Set game difficulty to hard"},
                    CommandCase{"difficulty Normal", true, "Set game difficulty to normal"},
                    CommandCase{"difficulty p", true, "Set game difficulty to peaceful"},
                    CommandCase{"difficulty e", true, "Set game difficulty to easy"},
                    CommandCase{"difficulty 4", false, "Syntax error: Unexpected \"4\": at \"difficulty >>4<<\""},
                    CommandCase{"difficulty -1", false, "Syntax error: Unexpected \"-1\": at \"difficulty >>-1<<\""},
                    CommandCase{"difficulty x", false, "Syntax error: Unexpected \"x\": at \"difficulty >>x<<\""},
                    CommandCase{"difficulty eas", false, "Syntax error: Unexpected \"eas\": at \"difficulty >>eas<<\""},
                    CommandCase{"difficulty", false, "Syntax error: Unexpected \"\": at \"difficulty>><<\""},
                    CommandCase{"difficulty 2 3", false, "Syntax error: Unexpected \"3\": at \"difficulty 2 >>3<<\""}));

INSTANTIATE_TEST_SUITE_P(
    OtherCommands, WorldCommand,
    testing::Values(CommandCase{"weather clear", false,
                                "Unknown command: weather. Please check that the command exists and that you have "
                                "permission to use it."},
                    CommandCase{"/gamerule pvp false", false,
                                "Unknown command: /gamerule. Please check that the command exists and that you "
                                "have permission to use it."}));

struct ReleaseCase {
    const char *spelt;
    GameRelease release;
    RuleSet rules;
};

class ReleaseSpelling : public testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseSpelling, IsReadAsTheReleaseWhoseRulesTheWorldHas)
{
    const auto release = parseGameRelease(GetParam().spelt);
    EXPECT_EQ(release, GetParam().release);
    EXPECT_EQ(ruleSetOf(release), GetParam().rules);
    EXPECT_EQ(WorldState(ruleSetOf(release)).rule("locatorbar") != nullptr, GetParam().rules == RuleSet::UpTo1_26_20);
}

INSTANTIATE_TEST_SUITE_P(Releases, ReleaseSpelling,
                         testing::Values(ReleaseCase{"1.21.80", {21, 80}, RuleSet::UpTo1_26_20},
                                         ReleaseCase{"1.21.124", {21, 124}, RuleSet::UpTo1_26_20},
                                         ReleaseCase{"26.20", {26, 20}, RuleSet::UpTo1_26_20},
                                         ReleaseCase{"1.26.20", {26, 20}, RuleSet::UpTo1_26_20},
                                         ReleaseCase{"26.30", {26, 30}, RuleSet::From1_26_30},
                                         ReleaseCase{"1.26.30", {26, 30}, RuleSet::From1_26_30},
                                         ReleaseCase{"26.33", {26, 33}, RuleSet::From1_26_30}));

TEST(GameRelease, RefusesWhatNoReleaseIsCalledAndReleasesOlderThanTheRulesKnown)
{
    for (const char *text : {"", "26", "26.", ".26.30", "1.26.30.1", "2.26.30", "26.x", " 26.30", "26.30 ", "-26.30",
                             "+26.30", "26,30", "12345678901.1", "２６.３０"}) {
        EXPECT_THROW(
            {
                try {
                    parseGameRelease(text);
                }
                catch (const std::invalid_argument &error) {
                    EXPECT_EQ(std::string(error.what()),
                              std::string("a game version is MINOR.PATCH (26.33) or 1.MINOR.PATCH (1.21.124), not '") +
                                  text + "'");
                    throw;
                }
            },
            std::invalid_argument)
            << text;
    }
    EXPECT_THROW(parseGameRelease("1.21.79"), std::invalid_argument);
    EXPECT_THROW(parseGameRelease("1.26"), std::invalid_argument) << "1.26 is the release 1.1.26";
}

TEST(GameRelease, TheStandInSpeaksForTheFrameworkOf0_10)
{
    // The game release cmake/versions.cmake gives for the stand-in's API.
    EXPECT_EQ(pinnedGameRelease(), parseGameRelease(SDK_GAME_RELEASE));
    EXPECT_EQ(minecraftVersion(GameRelease{26, 33}), "1.26.33");
    EXPECT_EQ(minecraftVersion(GameRelease{21, 124}), "1.21.124");
    EXPECT_EQ(releaseName(GameRelease{26, 33}), "26.33");
    EXPECT_EQ(releaseName(GameRelease{21, 124}), "1.21.124");
}

TEST(WorldState, StartsAtEasy)
{
    EXPECT_EQ(WorldState(RuleSet::UpTo1_26_20).difficulty(), 1);
}

TEST(WorldState, KeepsEachSuccessfulChangeForLaterCommands)
{
    WorldState world(RuleSet::UpTo1_26_20);
    ASSERT_TRUE(world.execute("gamerule keepinventory true").success);
    ASSERT_TRUE(world.execute("gamerule spawnradius -3").success);
    ASSERT_TRUE(world.execute("gamerule randomtickspeed -2147483648").success);
    ASSERT_TRUE(world.execute("gamerule functioncommandlimit 2147483647").success);
    ASSERT_TRUE(world.execute("difficulty 3").success);
    ASSERT_FALSE(world.execute("gamerule spawnradius false").success);
    ASSERT_TRUE(world.execute("difficulty hard").success);

    EXPECT_EQ(world.execute("gamerule keepinventory").message, "keepinventory = true");
    EXPECT_EQ(world.execute("gamerule spawnradius").message, "spawnradius = -3");
    EXPECT_EQ(world.difficulty(), 3);

    auto expected = WorldState(RuleSet::UpTo1_26_20).rules();
    expected["keepinventory"] = true;
    expected["spawnradius"] = std::int32_t{-3};
    expected["randomtickspeed"] = std::numeric_limits<std::int32_t>::min();
    expected["functioncommandlimit"] = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(world.rules(), expected);
}

TEST(WorldState, HasTheGameRulesWithTheirTypes)
{
    const WorldState world(RuleSet::UpTo1_26_20);
    std::vector<std::string> switches;
    std::vector<std::string> numbers;
    for (const auto &[name, value] : world.rules()) {
        (std::holds_alternative<bool>(value) ? switches : numbers).push_back(name);
    }
    EXPECT_EQ(switches.size(), 33U);
    EXPECT_EQ(numbers, (std::vector<std::string>{"functioncommandlimit", "maxcommandchainlength",
                                                 "playerssleepingpercentage", "randomtickspeed", "spawnradius"}));
}

TEST(WorldState, LooksUpRulesWhateverTheirCase)
{
    const WorldState world(RuleSet::UpTo1_26_20);
    const WorldState::RuleValue *spawnRadius = world.rule("SpawnRadius");
    ASSERT_NE(spawnRadius, nullptr);
    EXPECT_EQ(*spawnRadius, WorldState::RuleValue{std::int32_t{5}});
    EXPECT_EQ(world.rule("spawn radius"), nullptr);
    EXPECT_EQ(world.rule(""), nullptr);
}

TEST(WorldState, RunsOnlyItsOwnCommands)
{
    EXPECT_TRUE(WorldState::runs("gamerule"));
    EXPECT_TRUE(WorldState::runs("difficulty"));
    EXPECT_TRUE(WorldState::runs("gamerule pvp false"));
    EXPECT_FALSE(WorldState::runs("tavrin"));
    EXPECT_FALSE(WorldState::runs("gamerules"));
    EXPECT_FALSE(WorldState::runs(""));
}

TEST(WorldState, FormatsValuesAndDifficultiesAsTheGameWritesThem)
{
    EXPECT_EQ(WorldState::format(true), "true");
    EXPECT_EQ(WorldState::format(false), "false");
    EXPECT_EQ(WorldState::format(std::int32_t{-42}), "-42");
    EXPECT_EQ(WorldState::format(std::string("off")), "off");
    EXPECT_EQ(WorldState::difficultyName(0), "peaceful");
    EXPECT_EQ(WorldState::difficultyName(3), "hard");
    EXPECT_THROW((void)WorldState::difficultyName(4), std::out_of_range);
    EXPECT_THROW((void)WorldState::difficultyName(-1), std::out_of_range);
}

}  // namespace

}  // namespace devhost
