#include "server/world_state.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>

#include "server/command_words.h"
#include "text/ascii_lowercase.h"

namespace devhost {

namespace {

using RuleValue = WorldState::RuleValue;
using Rules = std::map<std::string, RuleValue>;

/// Indexed by the difficulty's number; each name's first letter is its short form.
constexpr std::array<std::string_view, 4> difficultyNames{"peaceful", "easy", "normal", "hard"};

/// The words a choice rule takes.
constexpr std::array<std::string_view, 2> waypointChoices{"everyone", "off"};

/// The game's rule set for the releases, each at its default.
Rules defaultRules(RuleSet set)
{
    Rules rules{
        {"commandblockoutput", true},
        {"commandblocksenabled", true},
        {"dodaylightcycle", true},
        {"doentitydrops", true},
        {"dofiretick", true},
        {"doimmediaterespawn", false},
        {"doinsomnia", true},
        {"dolimitedcrafting", false},
        {"domobloot", true},
        {"domobspawning", true},
        {"dotiledrops", true},
        {"doweathercycle", true},
        {"drowningdamage", true},
        {"falldamage", true},
        {"firedamage", true},
        {"freezedamage", true},
        {"keepinventory", false},
        {"mobgriefing", true},
        {"naturalregeneration", true},
        {"pvp", true},
        {"respawnblocksexplode", true},
        {"sendcommandfeedback", true},
        {"showbordereffect", true},
        {"showcoordinates", false},
        {"showdaysplayed", false},
        {"locatorbar", true},
        {"showdeathmessages", true},
        {"showrecipemessages", true},
        {"showtags", true},
        {"tntexplodes", true},
        {"tntexplosiondropdecay", false},
        {"projectilescanbreakblocks", true},
        {"recipesunlock", true},
        {"functioncommandlimit", 10000},
        {"maxcommandchainlength", 65535},
        {"randomtickspeed", 1},
        {"spawnradius", 5},
        {"playerssleepingpercentage", 100},
    };
    if (set == RuleSet::From1_26_30) {
        rules.erase("locatorbar");
        rules.emplace("playerwaypoints", std::string(waypointChoices.front()));
    }
    return rules;
}

bool isChoice(std::string_view word, const Rules &rules)
{
    return rules.contains("playerwaypoints") &&
           std::find(waypointChoices.begin(), waypointChoices.end(), word) != waypointChoices.end();
}

/// The word at the index, or the empty word at the end of the line where an argument is missing.
Word wordAt(const std::vector<Word> &words, std::size_t index, std::string_view line)
{
    return index < words.size() ? words[index] : Word{line.substr(line.size()), line.size()};
}

/// The whole text as a 32-bit integer in decimal, or nothing when any of it is not part of one.
std::optional<std::int32_t> parseInteger(std::string_view text)
{
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

/// A switch, a number, or a choice word of a rule the world has.
std::optional<RuleValue> parseRuleValue(std::string_view text, const Rules &rules)
{
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    if (const auto number = parseInteger(text)) {
        return *number;
    }
    if (isChoice(text, rules)) {
        return std::string(text);
    }
    return std::nullopt;
}

std::optional<int> parseDifficulty(std::string_view text)
{
    const std::string lower = asciiLowercase(text);
    for (std::size_t index = 0; index < difficultyNames.size(); ++index) {
        const std::string_view name = difficultyNames[index];
        if (lower == name || lower == name.substr(0, 1)) {
            return static_cast<int>(index);
        }
    }
    const auto number = parseInteger(text);
    if (number && *number >= 0 && *number < static_cast<int>(difficultyNames.size())) {
        return number;
    }
    return std::nullopt;
}

CommandOutcome syntaxError(std::string_view line, const Word &unexpected)
{
    const std::size_t end = unexpected.begin + unexpected.text.size();
    std::string message = "Syntax error: Unexpected \"";
    message.append(unexpected.text).append("\": at \"").append(line.substr(0, unexpected.begin));
    message.append(">>").append(unexpected.text).append("<<").append(line.substr(end)).append("\"");
    return {false, message};
}

CommandOutcome noSuchRule(std::string_view typedName)
{
    return {false, "No game rule called '" + std::string(typedName) + "' is available"};
}

std::string listing(const Rules &rules)
{
    std::string text;
    for (const auto &[name, value] : rules) {
        if (!text.empty()) {
            text += ", ";
        }
        text += name + " = " + WorldState::format(value);
    }
    return text;
}

/// "gamerule", "gamerule RULE" or "gamerule RULE VALUE". The value is parsed before the rule is looked up,
/// as the game parses a whole command before it runs it.
CommandOutcome runGamerule(std::string_view line, const std::vector<Word> &words, Rules &rules)
{
    if (words.size() == 1) {
        return {true, listing(rules)};
    }
    if (words.size() > 3) {
        return syntaxError(line, words[3]);
    }
    const std::string_view typedName = words[1].text;
    const auto found = rules.find(asciiLowercase(typedName));
    if (words.size() == 2) {
        if (found == rules.end()) {
            return noSuchRule(typedName);
        }
        return {true, found->first + " = " + WorldState::format(found->second)};
    }
    const auto value = parseRuleValue(words[2].text, rules);
    if (!value) {
        return syntaxError(line, words[2]);
    }
    if (found == rules.end()) {
        return noSuchRule(typedName);
    }
    if (value->index() != found->second.index()) {
        return {false, "Invalid type used for game rule '" + found->first + "'"};
    }
    found->second = *value;
    return {true, "Game rule " + found->first + " has been updated to " + WorldState::format(*value)};
}

CommandOutcome runDifficulty(std::string_view line, const std::vector<Word> &words, int &difficulty)
{
    if (words.size() > 2) {
        return syntaxError(line, words[2]);
    }
    const Word argument = wordAt(words, 1, line);
    const auto parsed = parseDifficulty(argument.text);
    if (!parsed) {
        return syntaxError(line, argument);
    }
    difficulty = *parsed;
    return {true, "Set game difficulty to " + WorldState::difficultyName(*parsed)};
}

}  // namespace

RuleSet ruleSetOf(const GameRelease &release)
{
    return release < GameRelease{26, 30} ? RuleSet::UpTo1_26_20 : RuleSet::From1_26_30;
}

WorldState::WorldState(RuleSet rules) : ruleSet_(rules), rules_(defaultRules(rules)), difficulty_(1) {}

bool WorldState::runs(std::string_view commandName)
{
    const auto words = splitWords(commandName);
    return !words.empty() &&
           (asciiLowercase(words[0].text) == "gamerule" || asciiLowercase(words[0].text) == "difficulty");
}

CommandOutcome WorldState::execute(std::string_view commandLine)
{
    const auto words = splitWords(commandLine);
    // The command map matches a command's name whatever its case.
    const std::string name = asciiLowercase(wordAt(words, 0, commandLine).text);
    if (name == "gamerule") {
        return runGamerule(commandLine, words, rules_);
    }
    if (name == "difficulty") {
        return runDifficulty(commandLine, words, difficulty_);
    }
    return {false, unknownCommand(name)};
}

const WorldState::RuleValue *WorldState::rule(std::string_view name) const
{
    const auto found = rules_.find(asciiLowercase(name));
    return found == rules_.end() ? nullptr : &found->second;
}

const std::map<std::string, WorldState::RuleValue> &WorldState::rules() const
{
    return rules_;
}

int WorldState::difficulty() const
{
    return difficulty_;
}

RuleSet WorldState::ruleSet() const
{
    return ruleSet_;
}

std::string WorldState::format(const RuleValue &value)
{
    if (const bool *on = std::get_if<bool>(&value)) {
        return *on ? "true" : "false";
    }
    if (const auto *choice = std::get_if<std::string>(&value)) {
        return *choice;
    }
    return std::to_string(std::get<std::int32_t>(value));
}

std::string WorldState::difficultyName(int difficulty)
{
    return std::string(difficultyNames.at(static_cast<std::size_t>(difficulty)));
}

}  // namespace devhost
