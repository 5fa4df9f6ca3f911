#include "form/form_answer.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>

#include "form/answer_elements.h"
#include "form/change_report.h"
#include "form/difficulties.h"
#include "form/form_layout.h"
#include "form/game_release.h"
#include "form/joined_text.h"
#include "form/shown_values.h"

namespace tavrin {

namespace {

// Switch positions: anything but "leave" and "on" switches the rule off.
constexpr std::int64_t kSwitchLeave = 1;
constexpr std::int64_t kSwitchOn = 2;

void applyDifficulty(const nlohmann::json &element, const CommandDispatch &dispatch, detail::ChangeReport &report)
{
    const auto choice = detail::readChoice(element);
    if (choice <= 0) {
        return;
    }
    if (choice > static_cast<std::int64_t>(detail::kDifficulties.size())) {
        report.addFailure();
        return;
    }
    const auto level = static_cast<std::size_t>(choice - 1);
    if (dispatch(detail::joinedText({"difficulty ", std::to_string(level)}))) {
        report.setDifficulty(detail::kDifficulties[level].name);
    }
    else {
        report.addFailure();
    }
}

/// The rule's command. From the release that dropped the "locatorbar" rule on, player waypoints set the locator bar;
/// a release that cannot be read counts as one before it.
std::string switchCommand(const BoolRuleInfo &rule, bool on, const std::optional<versions::GameRelease> &release)
{
    if (rule.key == "locatorbar" && release && *release >= kPlayerWaypointsRelease) {
        return on ? "gamerule playerwaypoints everyone" : "gamerule playerwaypoints off";
    }
    return detail::joinedText({"gamerule ", rule.key, on ? " true" : " false"});
}

void applySwitch(const BoolRuleInfo &rule, const nlohmann::json &element,
                 const std::optional<versions::GameRelease> &release, const CommandDispatch &dispatch,
                 detail::ChangeReport &report)
{
    const auto position = detail::readChoice(element);
    if (position == kSwitchLeave) {
        return;
    }
    const bool on = position == kSwitchOn;
    if (dispatch(switchCommand(rule, on, release))) {
        report.addChange({"§e", rule.title, "§r: §3→ ", on ? "§a开启" : "§c关闭"});
    }
    else {
        report.addFailure();
    }
}

void applyNumber(const IntRuleInfo &rule, const nlohmann::json &element, std::int32_t shown,
                 const CommandDispatch &dispatch, detail::ChangeReport &report)
{
    const auto value = rule.useSlider ? detail::readSliderValue(element) : detail::readTextValue(element);
    if (!value || *value < rule.minValue || *value > rule.maxValue) {
        report.addFailure();
        return;
    }
    if (*value == shown) {
        return;
    }
    const auto newValue = std::to_string(*value);
    if (dispatch(detail::joinedText({"gamerule ", rule.key, " ", newValue}))) {
        report.addChange({"§e", rule.title, "§r: §c", std::to_string(shown), " §3→ §a", newValue});
    }
    else {
        report.addFailure();
    }
}

}  // namespace

std::string applyFormAnswer(const std::string &answer, const std::vector<BoolRuleInfo> &boolRules,
                            const std::vector<IntRuleInfo> &intRules,
                            const std::map<std::string, std::int32_t> &shownIntValues, std::string_view gameVersion,
                            const CommandDispatch &dispatch)
{
    try {
        const auto parsed = nlohmann::json::parse(answer);
        const auto release = versions::readGameRelease(gameVersion);
        detail::ChangeReport report;
        const FormLayout layout{boolRules.size(), intRules.size()};
        applyDifficulty(detail::answerElement(parsed, FormLayout::kDifficulty), dispatch, report);
        for (std::size_t i = 0; i < boolRules.size(); ++i) {
            applySwitch(boolRules[i], detail::answerElement(parsed, FormLayout::switchRule(i)), release, dispatch,
                        report);
        }
        for (std::size_t j = 0; j < intRules.size(); ++j) {
            applyNumber(intRules[j], detail::answerElement(parsed, layout.numericRule(j)),
                        detail::shownValue(shownIntValues, intRules[j].key), dispatch, report);
        }
        return report.empty() ? "§3没有任何更改" : report.render();
    }
    catch (const std::exception &error) {
        return std::string("§c处理表单数据时出错: ") + error.what();
    }
}

}  // namespace tavrin
