#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

/// What one command did: whether it succeeded and the game's answer text.
struct CommandOutcome {
    bool success;
    std::string message;
};

/// The game releases whose rule sets differ.
enum class RuleSet {
    /// Releases 1.21.80 to 1.26.20, which the 0.10 API's servers run: "locatorbar" is a switch.
    UpTo1_26_20,
    /// Releases from 1.26.30, which the 0.11 API's servers run: "locatorbar" is gone, "playerwaypoints" takes
    /// "everyone" or "off".
    From1_26_30,
};

/// The rule set of the game releases that servers of the framework API this dev host is built on run.
[[nodiscard]] RuleSet servedRuleSet();

/// The simulated world: the game's settable rules with their types and values, and the difficulty. Commands
/// succeed or fail as the game's own "gamerule" and "difficulty" do; a failed command changes nothing.
class WorldState {
public:
    /// A switch, a number, or one of a rule's named choices.
    using RuleValue = std::variant<bool, std::int32_t, std::string>;

    /// Every rule of the release's set at the game's default; difficulty easy.
    explicit WorldState(RuleSet release = servedRuleSet());

    /// Whether this is a command the world runs ("gamerule", "difficulty"), by its first word.
    [[nodiscard]] static bool runs(std::string_view commandName);

    /// Runs one command line without a leading slash, e.g. "gamerule pvp false" or "difficulty 2".
    CommandOutcome execute(std::string_view commandLine);

    /// The rule's current value, or nothing for a rule the game does not have. Names are not case sensitive.
    [[nodiscard]] const RuleValue *rule(std::string_view name) const;
    /// All rules in the game's listing order (lower-case names).
    [[nodiscard]] const std::map<std::string, RuleValue> &rules() const;
    /// 0 peaceful, 1 easy, 2 normal, 3 hard.
    [[nodiscard]] int difficulty() const;

    /// "true", "false", the number in decimal, or the choice's name.
    [[nodiscard]] static std::string format(const RuleValue &value);
    /// "peaceful", "easy", "normal" or "hard".
    [[nodiscard]] static std::string difficultyName(int difficulty);

private:
    std::map<std::string, RuleValue> rules_;
    int difficulty_;
};
