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

/// The simulated world: the game's settable rules with their types and values, and the difficulty. Commands
/// succeed or fail as the game's own "gamerule" and "difficulty" do; a failed command changes nothing.
class WorldState {
public:
    using RuleValue = std::variant<bool, std::int32_t>;

    /// Every rule at the game's default; difficulty easy.
    WorldState();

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

    /// "true", "false" or the number in decimal.
    [[nodiscard]] static std::string format(const RuleValue &value);
    /// "peaceful", "easy", "normal" or "hard".
    [[nodiscard]] static std::string difficultyName(int difficulty);

private:
    std::map<std::string, RuleValue> rules_;
    int difficulty_;
};
