#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "catalogue/builtin_rules.h"
#include "text/utf8_text.h"

namespace devhost {

namespace {

bool isLowercaseKey(const std::string &key)
{
    return !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
}

TEST(Catalogue, HoldsThe33SwitchAnd5NumericRulesInFormOrder)
{
    const auto boolRules = builtinBoolRules();
    const auto intRules = builtinIntRules();
    ASSERT_EQ(boolRules.size(), 33U);
    ASSERT_EQ(intRules.size(), 5U);
    EXPECT_EQ(boolRules.front().key, "commandblockoutput");
    EXPECT_EQ(boolRules.back().key, "recipesunlock");
    EXPECT_EQ(boolRules[19].key, "pvp");
    EXPECT_EQ(intRules.front().key, "functioncommandlimit");
    EXPECT_EQ(intRules.back().key, "playerssleepingpercentage");
}

TEST(Catalogue, IsAlphabeticalButForTheThreeRulesTheGameListsLater)
{
    const auto boolRules = builtinBoolRules();
    // The game lists these after their alphabetical place; the form follows the game.
    EXPECT_EQ(boolRules[24].key, "showdaysplayed");
    EXPECT_EQ(boolRules[25].key, "locatorbar");
    EXPECT_EQ(boolRules[31].key, "projectilescanbreakblocks");
    EXPECT_EQ(boolRules[32].key, "recipesunlock");
    std::vector<std::string> rest;
    for (const auto &rule : boolRules) {
        if (rule.key != "locatorbar" && rule.key != "projectilescanbreakblocks" && rule.key != "recipesunlock") {
            rest.push_back(rule.key);
        }
    }
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
}

TEST(Catalogue, KeysAreUniqueLowercaseCommandWords)
{
    std::set<std::string> keys;
    for (const auto &rule : builtinBoolRules()) {
        EXPECT_TRUE(isLowercaseKey(rule.key)) << rule.key;
        EXPECT_TRUE(keys.insert(rule.key).second) << rule.key;
    }
    for (const auto &rule : builtinIntRules()) {
        EXPECT_TRUE(isLowercaseKey(rule.key)) << rule.key;
        EXPECT_TRUE(keys.insert(rule.key).second) << rule.key;
    }
}

TEST(Catalogue, NumericDefaultsLieWithinTheirRanges)
{
    struct Expected {
        const char *key;
        std::int32_t defaultValue, minValue, maxValue;
        bool useSlider;
    };
    const Expected expected[] = {
        {"functioncommandlimit", 10000, 1, 10000, false}, {"maxcommandchainlength", 65535, 1, 65535, false},
        {"randomtickspeed", 1, 0, 4096, false},           {"spawnradius", 5, 0, 128, true},
        {"playerssleepingpercentage", 100, 0, 100, true},
    };
    const auto intRules = builtinIntRules();
    ASSERT_EQ(intRules.size(), std::size(expected));
    for (std::size_t j = 0; j < intRules.size(); ++j) {
        const auto &rule = intRules[j];
        EXPECT_EQ(rule.key, expected[j].key);
        EXPECT_EQ(rule.defaultValue, expected[j].defaultValue) << rule.key;
        EXPECT_EQ(rule.minValue, expected[j].minValue) << rule.key;
        EXPECT_EQ(rule.maxValue, expected[j].maxValue) << rule.key;
        EXPECT_EQ(rule.useSlider, expected[j].useSlider) << rule.key;
        EXPECT_LE(rule.minValue, rule.defaultValue) << rule.key;
        EXPECT_LE(rule.defaultValue, rule.maxValue) << rule.key;
    }
}

TEST(Catalogue, TitlesAndDescriptionsAreNonEmptyUtf8)
{
    auto check = [](const std::string &key, const std::string &title, const std::string &description) {
        EXPECT_FALSE(title.empty()) << key;
        EXPECT_FALSE(description.empty()) << key;
        EXPECT_TRUE(isUtf8(title)) << key;
        EXPECT_TRUE(isUtf8(description)) << key;
    };
    for (const auto &rule : builtinBoolRules()) {
        check(rule.key, rule.title, rule.description);
    }
    for (const auto &rule : builtinIntRules()) {
        check(rule.key, rule.title, rule.description);
    }
}

TEST(Catalogue, KeepsFullWidthPunctuationByteForByte)
{
    const auto boolRules = builtinBoolRules();
    EXPECT_EQ(boolRules[2].description, "关闭后时间将停止，白天或黑夜固定不变");
    EXPECT_EQ(boolRules[11].description, "关闭后天气固定不变（晴天/雨天）");
    EXPECT_EQ(boolRules[3].description, "关闭后矿车、船等被破坏时不掉落物品");
    EXPECT_EQ(builtinIntRules()[2].description, "数值越大作物生长越快，树叶凋零越快");
}

}  // namespace

}  // namespace devhost
