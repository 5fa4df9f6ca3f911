#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/game_version.h"

namespace devhost {

/// What one command did: whether it succeeded and the game's answer text.
struct CommandOutcome {
    bool success;
    std::string message;
};

/// The game releases whose rule sets differ.
enum class RuleSet {
    /// Releases 1.21.80 to 1.26.20 (0.10 servers, and 0.11.0 to 0.11.4): "locatorbar" is a switch.
    UpTo1_26_20,
    /// Releases from 1.26.30 (0.11.5 and later): "locatorbar" is gone, "playerwaypoints" takes "everyone" or "off".
    From1_26_30,
};

/// The rule set of the release.
[[nodiscard]] RuleSet ruleSetOf(const GameRelease &release);

/// The simulated world: the game's settable rules with their types and values, and the difficulty. Commands
/// succeed or fail as the game's own "gamerule" and "difficulty" do; a failed command changes nothing.
class WorldState {
public:
    /// A switch, a number, or one of a rule's named choices.
    using RuleValue = std::variant<bool, std::int32_t, std::string>;

    /// Every rule of the set at the game's default; difficulty easy.
    explicit WorldState(RuleSet rules);

    /// Whether this is a command the world runs ("gamerule", "difficulty"), by its first word.
    [[nodiscard]] static bool runs(std::string_view commandName);

    /// Runs one command line without a leading slash, e.g. "gamerule pvp false" or "difficulty 2".
    CommandOutcome execute(std::string_view commandLine);

    /// The rule's current value, or nothing for a rule the game does not have. Names are not case sensitive.
    [[nodiscard]] const RuleValue *rule(std::string_view name) const;
    /// All rules, by their lower-case names in alphabetical order.
    [[nodiscard]] const std::map<std::string, RuleValue> &rules() const;
    /// 0 peaceful, 1 easy, 2 normal, 3 hard.
    [[nodiscard]] int difficulty() const;
    /// The set of rules this world has, to compare with a fresh world of its release.
    [[nodiscard]] RuleSet ruleSet() const;

    /// "true", "false", the number in decimal, or the choice's name.
    [[nodiscard]] static std::string format(const RuleValue &value);
    /// "peaceful", "easy", "normal" or "hard".
    [[nodiscard]] static std::string difficultyName(int difficulty);

private:
    RuleSet ruleSet_;
    std::map<std::string, RuleValue> rules_;
    int difficulty_;
};

}  // namespace devhost
