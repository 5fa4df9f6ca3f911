#include "answer_oracle.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "catalogue/builtin_rules.h"
#include "form/form_layout.h"

namespace {

using nlohmann::json;

const std::string kOpeningNotice = "§a正在打开Tavrin";
const std::string kNoChanges = "§3没有任何更改";
const std::string kErrorPrefix = "§c处理表单数据时出错: ";
constexpr std::array<const char *, 4> kDifficultyNames{"和平", "简单", "普通", "困难"};

const std::vector<tavrin::BoolRuleInfo> &switchRules()
{
    static const auto rules = tavrin::builtinBoolRules();
    return rules;
}

const std::vector<tavrin::IntRuleInfo> &numericRules()
{
    static const auto rules = tavrin::builtinIntRules();
    return rules;
}

/// What the answer asks the plugin to do.
struct ExpectedHandling {
    /// In dispatch order; when the answer is unreadable, those due before the first unreadable element.
    std::vector<std::string> commands;
    /// Values turned down before any command: a difficulty past the list, an unreadable or out-of-range number.
    int rejected = 0;
    bool unreadable = false;
};

struct UnreadableElement {};

class AnswerReading {
public:
    explicit AnswerReading(const json &root) : root_(root) {}

    [[nodiscard]] const json &element(std::size_t index) const
    {
        static const json missing;
        if (root_.is_null()) {
            return missing;
        }
        if (!root_.is_array()) {
            throw UnreadableElement{};
        }
        return index < root_.size() ? root_[index] : missing;
    }

    /// A drop-down or switch position, fractions cut toward zero.
    [[nodiscard]] double position(std::size_t index) const
    {
        const auto &value = element(index);
        if (value.is_boolean()) {
            return value.get<bool>() ? 1.0 : 0.0;
        }
        if (!value.is_number()) {
            throw UnreadableElement{};
        }
        return std::trunc(value.get<double>());
    }

    /// A slider's value, rounded half away from zero.
    [[nodiscard]] double sliderValue(std::size_t index) const
    {
        const auto &value = element(index);
        if (!value.is_number()) {
            throw UnreadableElement{};
        }
        return std::round(value.get<double>());
    }

    /// A text input's value as a base-10 string-to-int reads it: blanks, sign, digits; nothing without digits.
    [[nodiscard]] std::optional<double> textValue(std::size_t index) const
    {
        const auto &value = element(index);
        if (!value.is_string()) {
            throw UnreadableElement{};
        }
        const auto &text = value.get_ref<const std::string &>();
        std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
        if (at == std::string::npos) {
            return std::nullopt;
        }
        const bool negative = text[at] == '-';
        if (text[at] == '-' || text[at] == '+') {
            ++at;
        }
        double magnitude = 0;
        const std::size_t firstDigit = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // Past 2^40 the exact size no longer matters: it is out of range either way.
            magnitude = std::min(magnitude * 10 + (text[at] - '0'), 1099511627776.0);
        }
        if (at == firstDigit) {
            return std::nullopt;
        }
        return negative ? -magnitude : magnitude;
    }

private:
    const json &root_;
};

std::string decimal(double integral)
{
    return std::to_string(static_cast<std::int64_t>(integral));
}

void readNumericRule(const AnswerReading &reading, const tavrin::IntRuleInfo &rule, std::size_t index,
                     ExpectedHandling &expected)
{
    const auto value = rule.useSlider ? std::optional<double>(reading.sliderValue(index)) : reading.textValue(index);
    if (!value || *value < rule.minValue || *value > rule.maxValue) {
        ++expected.rejected;
        return;
    }
    if (*value != rule.defaultValue) {
        expected.commands.push_back("gamerule " + rule.key + " " + decimal(*value));
    }
}

/// The switch's command line: the locator bar goes by player waypoints on a release without its rule.
std::string switchCommand(const tavrin::BoolRuleInfo &rule, bool on, const ServedRelease &release)
{
    if (release.playerWaypoints && rule.key == "locatorbar") {
        return std::string("gamerule playerwaypoints ") + (on ? "everyone" : "off");
    }
    return "gamerule " + rule.key + (on ? " true" : " false");
}

ExpectedHandling readAnswer(const std::string &answer, const ServedRelease &release)
{
    ExpectedHandling expected;
    try {
        const auto root = json::parse(answer);
        const AnswerReading reading(root);
        const auto &switches = switchRules();
        const auto &numbers = numericRules();
        const tavrin::FormLayout layout{switches.size(), numbers.size()};
        const double difficulty = reading.position(tavrin::FormLayout::kDifficulty);
        if (difficulty > static_cast<double>(kDifficultyNames.size())) {
            ++expected.rejected;
        }
        else if (difficulty >= 1) {
            expected.commands.push_back("difficulty " + decimal(difficulty - 1));
        }
        for (std::size_t i = 0; i < switches.size(); ++i) {
            const double position = reading.position(tavrin::FormLayout::switchRule(i));
            if (position != 1) {
                expected.commands.push_back(switchCommand(switches[i], position == 2, release));
            }
        }
        for (std::size_t j = 0; j < numbers.size(); ++j) {
            readNumericRule(reading, numbers[j], layout.numericRule(j), expected);
        }
    }
    catch (const json::exception &) {
        // Not JSON, or a number too large for the library (out_of_range 406).
        expected.unreadable = true;
    }
    catch (const UnreadableElement &) {
        expected.unreadable = true;
    }
    return expected;
}

/// A command the plugin may send: its place in the fixed order and its line in the change report.
struct KnownCommand {
    std::size_t order;
    std::string reportLine;
};

bool isPlainDecimal(std::string_view text)
{
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
        if (text == "0") {
            return false;
        }
    }
    if (text.empty() || (text.front() == '0' && text.size() > 1)) {
        return false;
    }
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<KnownCommand> recogniseSwitch(std::string_view key, std::string_view value, const ServedRelease &release)
{
    const auto &switches = switchRules();
    for (std::size_t i = 0; i < switches.size(); ++i) {
        for (const bool on : {false, true}) {
            if (switchCommand(switches[i], on, release) == "gamerule " + std::string(key) + " " + std::string(value)) {
                return KnownCommand{1 + i, "§e" + switches[i].title + "§r: §3→ " + (on ? "§a开启" : "§c关闭")};
            }
        }
    }
    return std::nullopt;
}

std::optional<KnownCommand> recogniseNumber(std::string_view key, std::string_view value)
{
    const auto &numbers = numericRules();
    for (std::size_t j = 0; j < numbers.size(); ++j) {
        const auto &rule = numbers[j];
        // Eleven characters hold every 32-bit number; longer ones are out of every range.
        if (rule.key != key || !isPlainDecimal(value) || value.size() > 11) {
            continue;
        }
        const auto number = std::stoll(std::string(value));
        if (number >= rule.minValue && number <= rule.maxValue) {
            return KnownCommand{1 + switchRules().size() + j, "§e" + rule.title + "§r: §c" +
                                                                  std::to_string(rule.defaultValue) + " §3→ §a" +
                                                                  std::string(value)};
        }
    }
    return std::nullopt;
}

std::optional<KnownCommand> recognise(std::string_view line, const ServedRelease &release)
{
    constexpr std::string_view difficulty = "difficulty ";
    constexpr std::string_view gamerule = "gamerule ";
    if (line.substr(0, difficulty.size()) == difficulty) {
        const auto level = line.substr(difficulty.size());
        if (level.size() == 1 && level[0] >= '0' && level[0] <= '3') {
            return KnownCommand{0, std::string("§e游戏难度§r: §3→ §a") + kDifficultyNames[level[0] - '0']};
        }
        return std::nullopt;
    }
    if (line.substr(0, gamerule.size()) != gamerule) {
        return std::nullopt;
    }
    const auto rest = line.substr(gamerule.size());
    const auto space = rest.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    const auto key = rest.substr(0, space);
    const auto value = rest.substr(space + 1);
    if (auto known = recogniseSwitch(key, value, release)) {
        return known;
    }
    return recogniseNumber(key, value);
}

std::string expectedReport(const std::vector<std::string> &acceptedLines, int failures)
{
    std::string report = "§l§6━━━ 本次变更内容 ━━━\n";
    for (const auto &line : acceptedLines) {
        report += line + "\n";
    }
    if (failures > 0) {
        report += "§c失败: " + std::to_string(failures) + "\n";
    }
    else if (!acceptedLines.empty()) {
        report += "§a✓ " + std::to_string(acceptedLines.size()) + " 项设置已成功应用！";
    }
    return report;
}

void checkReply(const std::string &reply, const ExpectedHandling &expected, const std::vector<std::string> &accepted,
                int refused, std::vector<std::string> &violations)
{
    if (expected.unreadable) {
        if (reply.rfind(kErrorPrefix, 0) != 0 || reply.size() == kErrorPrefix.size()) {
            violations.push_back("the answer cannot be read, but the reply is not the error notice: " + reply);
        }
        return;
    }
    const bool nothingHappened = accepted.empty() && refused == 0 && expected.rejected == 0;
    const auto wanted = nothingHappened ? kNoChanges : expectedReport(accepted, refused + expected.rejected);
    if (reply != wanted) {
        violations.push_back("the reply is\n" + reply + "\nbut should be\n" + wanted);
    }
}

}  // namespace

std::vector<std::string> findAnswerViolations(const std::string &answer, const FormSession &session,
                                              const ServedRelease &release)
{
    std::vector<std::string> violations;
    if (session.settingsForms != 1 || session.otherForms != 0) {
        violations.push_back("\"/tavrin\" did not send exactly one settings form");
    }
    if (!session.errorMessages.empty()) {
        violations.push_back("the player got an error message: " + session.errorMessages.front());
    }
    if (session.messages.size() != 2 || session.messages.front() != kOpeningNotice) {
        violations.push_back("the player did not get the opening notice and then exactly one reply, but " +
                             std::to_string(session.messages.size()) + " messages");
    }

    std::vector<std::string> accepted;
    int refused = 0;
    std::optional<std::size_t> lastOrder;
    for (const auto &command : session.commands) {
        if (!command.asConsole) {
            violations.push_back("not run as the console: " + command.line);
        }
        const auto known = recognise(command.line, release);
        if (!known) {
            violations.push_back("a command the plugin must never send: " + command.line);
            continue;
        }
        if (lastOrder && known->order <= *lastOrder) {
            violations.push_back("repeated or out of order: " + command.line);
        }
        lastOrder = known->order;
        if (command.accepted) {
            accepted.push_back(known->reportLine);
        }
        else {
            ++refused;
        }
    }

    const auto expected = readAnswer(answer, release);
    std::vector<std::string> dispatched;
    for (const auto &command : session.commands) {
        dispatched.push_back(command.line);
    }
    if (dispatched != expected.commands) {
        std::string listing = "the commands differ from what the answer asks for; sent:";
        for (const auto &line : dispatched) {
            listing += "\n  " + line;
        }
        listing += "\nasked for:";
        for (const auto &line : expected.commands) {
            listing += "\n  " + line;
        }
        violations.push_back(listing);
    }

    if (session.messages.size() == 2) {
        checkReply(session.messages.back(), expected, accepted, refused, violations);
    }
    return violations;
}
