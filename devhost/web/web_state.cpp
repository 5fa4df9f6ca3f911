#include "web/web_state.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "server/message_text.h"
#include "server/world_state.h"
#include "session/event_view.h"
#include "session/host_session.h"
#include "web/form_json.h"

namespace {

/// The page shows the console's latest lines only; the console itself keeps them all.
constexpr std::size_t kLogLines = 300;

nlohmann::json chatJson(const HostPlayer &player)
{
    auto chat = nlohmann::json::array();
    for (const auto &line : player.chat()) {
        chat.push_back({{"text", line.text}, {"error", line.error}});
    }
    return chat;
}

nlohmann::json openFormJson(HostSession &session, const HostPlayer &player)
{
    const auto *open = player.openForm();
    if (open == nullptr) {
        return nullptr;
    }
    if (!std::holds_alternative<endstone::ModalForm>(*open)) {
        return {{"title", std::visit([](const auto &form) { return messageText(form.getTitle()); }, *open)},
                {"controls", nullptr}};
    }
    const auto &name = player.getName();
    return formJson(session.openModalForm(name), session.answer(name));
}

nlohmann::json playersJson(HostSession &session)
{
    auto players = nlohmann::json::array();
    for (const auto *player : session.server().players()) {
        players.push_back({{"name", player->getName()},
                           {"operator", player->isOp()},
                           {"chat", chatJson(*player)},
                           {"form", openFormJson(session, *player)}});
    }
    return players;
}

nlohmann::json logJson(const std::vector<HostEvent> &events)
{
    auto log = nlohmann::json::array();
    const auto shown = std::min(events.size(), kLogLines);
    for (auto event = std::prev(events.end(), static_cast<std::ptrdiff_t>(shown)); event != events.end(); ++event) {
        log.push_back({{"text", eventView(*event)}, {"error", event->error}});
    }
    return log;
}

nlohmann::json ruleValueJson(const WorldState::RuleValue &value)
{
    return std::visit([](auto held) { return nlohmann::json(held); }, value);
}

nlohmann::json worldJson(const WorldState &world, const std::optional<AnswerEffect> &last)
{
    const auto changed = [&](const std::string &rule) {
        return last &&
               std::find(last->changedRules.begin(), last->changedRules.end(), rule) != last->changedRules.end();
    };
    auto rules = nlohmann::json::array();
    for (const auto &[name, value] : world.rules()) {
        rules.push_back({{"name", name}, {"value", ruleValueJson(value)}, {"changed", changed(name)}});
    }
    return {{"difficulty",
             {{"value", world.difficulty()},
              {"name", WorldState::difficultyName(world.difficulty())},
              {"changed", last && last->difficultyChanged}}},
            {"rules", std::move(rules)}};
}

}  // namespace

nlohmann::json webState(HostSession &session, std::uint64_t version)
{
    const auto &last = session.lastAnswer();
    return {{"version", version},
            {"players", playersJson(session)},
            {"log", logJson(session.events())},
            {"world", worldJson(session.server().world(), last)},
            {"lastAnswer", last ? nlohmann::json{{"player", last->player}, {"text", last->text}} : nlohmann::json()}};
}
