#include "web/web_state.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/button_form.h"
#include "server/bounded_record.h"
#include "server/chat_line.h"
#include "server/game_version.h"
#include "server/world_state.h"
#include "session/event_words.h"
#include "session/host_session.h"
#include "web/form_json.h"

namespace devhost {

namespace {

/// The page shows the console's latest lines only.
constexpr std::size_t kLogLines = 300;

nlohmann::json lineJson(const std::string &text, bool error)
{
    return {{"text", text}, {"error", error}};
}

/// The events after the first `seen` ever told, or nothing when those are not all kept (or the page counts
/// another session's).
std::optional<std::size_t> firstUnseen(const BoundedRecord<HostOrSessionEvent> &events, std::optional<std::size_t> seen)
{
    if (!seen || *seen < events.dropped() || *seen > events.total()) {
        return std::nullopt;
    }
    return *seen - events.dropped();
}

/// The player's messages: all kept, or those among the events from `from` on.
nlohmann::json chatJson(const HostPlayer &player, const BoundedRecord<HostOrSessionEvent> &events,
                        std::optional<std::size_t> from)
{
    auto chat = nlohmann::json::array();
    if (!from) {
        for (const auto &line : player.chat()) {
            chat.push_back(lineJson(line.text, line.error));
        }
        return chat;
    }
    for (auto index = *from; index < events.size(); ++index) {
        const auto *event = std::get_if<HostEvent>(&events[index]);
        if (event != nullptr && event->kind == HostEvent::Kind::Message && event->subject == player.getName()) {
            chat.push_back(lineJson(event->text, event->error));
        }
    }
    return chat;
}

nlohmann::json openFormJson(const HostSession &session, const HostPlayer &player)
{
    const auto *open = player.openForm();
    if (open == nullptr) {
        return nullptr;
    }
    if (const auto buttons = buttonForm(*open)) {
        return formJson(*buttons);
    }
    const auto &name = player.getName();
    return formJson(session.openModalForm(name), session.answer(name));
}

nlohmann::json playersJson(const HostSession &session, std::optional<std::size_t> from)
{
    auto players = nlohmann::json::array();
    for (const auto *player : session.server().players()) {
        players.push_back({{"name", player->getName()},
                           {"operator", player->isOp()},
                           {"chat", chatJson(*player, session.events(), from)},
                           {"form", openFormJson(session, *player)}});
    }
    return players;
}

/// The console's latest lines, or its lines among the events from `from` on.
nlohmann::json logJson(const BoundedRecord<HostOrSessionEvent> &events, std::optional<std::size_t> from)
{
    auto log = nlohmann::json::array();
    const auto first = std::max(from.value_or(0), events.size() - std::min(events.size(), kLogLines));
    for (auto index = first; index < events.size(); ++index) {
        const auto words = eventWords(events[index]);
        log.push_back({{"lead", words.lead}, {"text", words.joined()}, {"error", isError(events[index])}});
    }
    return log;
}

nlohmann::json ruleValueJson(const WorldState::RuleValue &value)
{
    return std::visit([](const auto &held) { return nlohmann::json(held); }, value);
}

nlohmann::json worldJson(const HostServer &server, const std::optional<AnswerEffect> &last)
{
    const auto &world = server.world();
    const auto changed = [&](const std::string &rule) {
        return last &&
               std::find(last->changedRules.begin(), last->changedRules.end(), rule) != last->changedRules.end();
    };
    auto rules = nlohmann::json::array();
    for (const auto &[name, value] : world.rules()) {
        rules.push_back({{"name", name}, {"value", ruleValueJson(value)}, {"changed", changed(name)}});
    }
    return {{"release",
             {{"name", releaseName(server.release())},
              {"minecraftVersion", server.getMinecraftVersion()},
              {"framework", server.getVersion()}}},
            {"difficulty",
             {{"value", world.difficulty()},
              {"name", WorldState::difficultyName(world.difficulty())},
              {"changed", last && last->difficultyChanged}}},
            {"rules", std::move(rules)}};
}

}  // namespace

nlohmann::json webState(const HostSession &session, std::uint64_t version, std::optional<std::size_t> eventsSeen,
                        const PageLimits &limits)
{
    const auto &last = session.lastAnswer();
    const auto &events = session.events();
    const auto from = firstUnseen(events, eventsSeen);
    return {{"version", version},
            {"events", events.total()},
            {"append", from.has_value()},
            {"players", playersJson(session, from)},
            {"log", logJson(events, from)},
            {"world", worldJson(session.server(), last)},
            {"kept",
             {{"chat", BoundedRecord<ChatLine>::kKept},
              {"log", kLogLines},
              {"bytes", BoundedRecord<ChatLine>::kKeptBytes}}},
            {"limits",
             {{"waitingPolls", limits.waitingPolls},
              {"followingPages", limits.followingPages},
              {"shownEveryMs", limits.shownEvery.count()}}},
            {"lastAnswer", last ? nlohmann::json{{"player", last->player}, {"text", last->text}} : nlohmann::json()}};
}

std::optional<std::size_t> appendedTo(const HostSession &session, std::optional<std::size_t> eventsSeen)
{
    return firstUnseen(session.events(), eventsSeen) ? eventsSeen : std::nullopt;
}

}  // namespace devhost
