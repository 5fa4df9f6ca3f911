#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/builtin_rules.h"
#include "text/utf8_text.h"

namespace devhost {

namespace {

// The game lists locatorbar after showdaysplayed, and projectilescanbreakblocks and recipesunlock last, each after
// its alphabetical place, and the rest alphabetically; the form follows the game.
TEST(Catalogue, IsAlphabeticalButForTheThreeRulesTheGameListsLater)
{
    std::vector<std::string> keys;
    for (const auto &rule : tavrin::builtinBoolRules()) {
        keys.push_back(rule.key);
    }
    const auto locatorBar = std::find(keys.begin(), keys.end(), "locatorbar");
    ASSERT_NE(locatorBar, keys.begin());
    ASSERT_NE(locatorBar, keys.end());
    EXPECT_EQ(*std::prev(locatorBar), "showdaysplayed");
    keys.erase(locatorBar);
    ASSERT_GE(keys.size(), 2U);
    EXPECT_EQ(keys.back(), "recipesunlock");
    EXPECT_EQ(keys[keys.size() - 2], "projectilescanbreakblocks");
    keys.resize(keys.size() - 2);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// A default outside its range would start the control on a value its own answer is refused for.
TEST(Catalogue, NumericDefaultsLieWithinTheirRanges)
{
    for (const auto &rule : tavrin::builtinIntRules()) {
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
    for (const auto &rule : tavrin::builtinBoolRules()) {
        check(rule.key, rule.title, rule.description);
    }
    for (const auto &rule : tavrin::builtinIntRules()) {
        check(rule.key, rule.title, rule.description);
    }
}

}  // namespace

}  // namespace devhost
