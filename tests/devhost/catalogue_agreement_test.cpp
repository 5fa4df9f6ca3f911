#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "catalogue/builtin_rules.h"
#include "server/world_state.h"

namespace devhost {

namespace {

// The plugin's catalogue and the dev host's world are written apart; a key that differs between them would make a
// command fail in the dev host that the game accepts, or the other way round. A numeric default is the old value a
// report names, so it must be the world's; a switch default is reference only, and the game's but for locatorbar
// (the catalogue has it off where the game has it on).

template <class Info> std::vector<std::string> sortedKeys(const std::vector<Info> &rules)
{
    std::vector<std::string> keys;
    for (const auto &rule : rules) {
        keys.push_back(rule.key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

template <class Value> std::vector<std::string> worldRulesHolding(const WorldState &world)
{
    std::vector<std::string> names;
    for (const auto &[name, value] : world.rules()) {
        if (std::holds_alternative<Value>(value)) {
            names.push_back(name);
        }
    }
    return names;
}

// A rule of the game's that the catalogue leaves out cannot be set from the form, and a rule listed twice would
// be set twice by one answer: each switch and each number of the game is managed once, by its own kind of control.
TEST(CatalogueAgreement, ManagesEachRuleOfTheGameOnceByItsKind)
{
    const WorldState world(RuleSet::UpTo1_26_20);
    EXPECT_EQ(sortedKeys(tavrin::builtinBoolRules()), worldRulesHolding<bool>(world));
    EXPECT_EQ(sortedKeys(tavrin::builtinIntRules()), worldRulesHolding<std::int32_t>(world));
}

TEST(CatalogueAgreement, EverySwitchRuleIsAWorldRuleTakingBothValues)
{
    for (const tavrin::BoolRuleInfo &info : tavrin::builtinBoolRules()) {
        SCOPED_TRACE(info.key);
        WorldState world(RuleSet::UpTo1_26_20);
        EXPECT_TRUE(world.execute("gamerule " + info.key + " false").success);
        EXPECT_TRUE(world.execute("gamerule " + info.key + " true").success);
    }
}

// From 26.30 the plugin sets the locator bar by player waypoints; every other switch is the same rule.
TEST(CatalogueAgreement, FromTheReleaseWithoutLocatorBarOnlyItsSwitchTakesPlayerWaypoints)
{
    for (const tavrin::BoolRuleInfo &info : tavrin::builtinBoolRules()) {
        SCOPED_TRACE(info.key);
        WorldState world(RuleSet::From1_26_30);
        const bool locatorBar = info.key == "locatorbar";
        EXPECT_NE(world.execute("gamerule " + info.key + " false").success, locatorBar);
        EXPECT_NE(world.execute("gamerule " + info.key + " true").success, locatorBar);
    }
    WorldState world(RuleSet::From1_26_30);
    EXPECT_TRUE(world.execute("gamerule playerwaypoints off").success);
    EXPECT_TRUE(world.execute("gamerule playerwaypoints everyone").success);
}

TEST(CatalogueAgreement, EverySwitchDefaultIsTheGamesButTheLocatorBars)
{
    const WorldState fresh(RuleSet::UpTo1_26_20);
    for (const tavrin::BoolRuleInfo &info : tavrin::builtinBoolRules()) {
        SCOPED_TRACE(info.key);
        const auto *value = fresh.rule(info.key);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value == WorldState::RuleValue{info.defaultValue}, info.key != "locatorbar");
    }
}

// The game's command takes any 32-bit value for a numeric rule, so a catalogue's range is the plugin's own bound
// and no world can refuse it (the world's tests hold the command's 32-bit bounds).
TEST(CatalogueAgreement, EveryNumericRuleIsAWorldRuleWithTheSameDefault)
{
    const WorldState fresh(RuleSet::UpTo1_26_20);
    for (const tavrin::IntRuleInfo &info : tavrin::builtinIntRules()) {
        SCOPED_TRACE(info.key);
        const WorldState::RuleValue *value = fresh.rule(info.key);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, WorldState::RuleValue{info.defaultValue});
    }
}

}  // namespace

}  // namespace devhost
