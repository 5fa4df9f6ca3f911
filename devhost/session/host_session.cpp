#include "session/host_session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "client/button_form.h"
#include "client/control_by_label.h"
#include "loader/description_text.h"
#include "loader/load_error.h"
#include "session/action_error.h"
#include "session/player_name.h"
#include "text/ascii_lowercase.h"
#include "text/format_codes.h"
#include "text/visible_text.h"

namespace devhost {

namespace {

AnswerEffect effect(const std::string &player, const std::string &text, const WorldState &before,
                    const WorldState &after)
{
    AnswerEffect changed{player, text, before.difficulty() != after.difficulty(), {}};
    for (const auto &[rule, value] : after.rules()) {
        if (value != before.rules().at(rule)) {
            changed.changedRules.push_back(rule);
        }
    }
    return changed;
}

/// Writing JSON out again takes one call a level, so a deeper answer would overflow the stack of a thread; a
/// client's answer is one level deep.
constexpr int kDeepestAnswer = 1000;

/// The answer as the game parses it, or ActionError.
nlohmann::json parsedAnswer(const std::string &text)
{
    const auto shallow = [](int depth, nlohmann::json::parse_event_t, const nlohmann::json &) {
        // The outermost value is at depth 0.
        if (depth >= kDeepestAnswer) {
            throw ActionError(ActionError::Problem::BadValue,
                              "the answer nests more than " + std::to_string(kDeepestAnswer) +
                                  " levels deep, which the dev host cannot write out again for the plugin");
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, shallow);
    }
    catch (const nlohmann::json::exception &error) {
        throw ActionError(ActionError::Problem::BadValue,
                          "the answer is not JSON, so no server would pass it on: " + visibleText(error.what()));
    }
}

/// A control's or button's number in decimal digits, or ActionError when no size holds it.
std::size_t numbered(const char *what, const std::string &digits)
{
    try {
        return std::stoul(digits);
    }
    catch (const std::out_of_range &) {
        throw ActionError(ActionError::Problem::BadValue,
                          std::string(what) + " " + visibleText(digits) + " does not exist");
    }
}

/// The framework reads an action form's answer into an int; a number past an int's range is no button's, and
/// converting one that is not whole is undefined.
void checkReadable(const HostPlayer::FormVariant &form, const nlohmann::json &answer)
{
    if (!std::holds_alternative<endstone::ActionForm>(form) || !answer.is_number()) {
        return;
    }
    const auto number = answer.get<double>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        throw ActionError(ActionError::Problem::BadValue,
                          "the answer " + answer.dump() +
                              " is no button's: the framework reads an action form's answer "
                              "into an int, which cannot hold it");
    }
}

}  // namespace

HostSession::HostSession(const std::string &libraryPath, GameRelease release, FrameworkVersion framework)
try : host_(libraryPath, [this](const HostEvent &event) { onEvent(event); }, release, std::move(framework)) {
    join(kFirstPlayer, true);
}
catch (const LoadError &error) {
    throw ActionError(ActionError::Problem::LoadFailed, error.what());
}

EventListeners::Subscription HostSession::listen(HostOrSessionEventSink listener)
{
    return listeners_.add(std::move(listener));
}

const HostServer &HostSession::server() const
{
    return host_.server();
}

std::string HostSession::pluginDescription() const
{
    return describe(host_.plugin().getDescription());
}

std::vector<std::pair<std::string, std::string>> HostSession::pluginCommands() const
{
    std::vector<std::pair<std::string, std::string>> commands;
    for (const auto &command : host_.plugin().getDescription().getCommands()) {
        commands.emplace_back(command.getName(), command.getDescription());
    }
    return commands;
}

const BoundedRecord<HostOrSessionEvent> &HostSession::events() const
{
    return events_;
}

const HostPlayer &HostSession::player(const std::string &name) const
{
    const auto *found = host_.server().findPlayer(name);
    if (found == nullptr) {
        throw ActionError(ActionError::Problem::NoSuchPlayer, "no player called " + visibleText(name) + " is here");
    }
    return *found;
}

HostPlayer &HostSession::present(const std::string &name)
{
    return *host_.server().findPlayer(player(name).getName());
}

const HostPlayer::FormVariant &HostSession::openForm(const std::string &name) const
{
    const auto *open = player(name).openForm();
    if (open == nullptr) {
        throw ActionError(ActionError::Problem::NoFormOpen, visibleText(name) + " has no form open");
    }
    return *open;
}

const endstone::ModalForm &HostSession::openModalForm(const std::string &name) const
{
    const auto &open = openForm(name);
    if (const auto buttons = buttonForm(open)) {
        throw ActionError(ActionError::Problem::NoFormOpen, visibleText(name) + "'s open form is " +
                                                                std::string(kindName(buttons->type)) +
                                                                ", answered by pressing one of its buttons");
    }
    return std::get<endstone::ModalForm>(open);
}

const FormAnswer *HostSession::preparedFor(const HostPlayer &player) const
{
    const auto found = answers_.find(player.getName());
    return found != answers_.end() && found->second.formId == player.openFormId() ? &found->second.answer : nullptr;
}

FormAnswer HostSession::answer(const std::string &name) const
{
    const auto &form = openModalForm(name);
    const auto *kept = preparedFor(player(name));
    return kept != nullptr ? *kept : FormAnswer(form);
}

FormAnswer &HostSession::prepared(const std::string &name)
{
    const auto &form = openModalForm(name);
    const auto &answering = player(name);
    if (preparedFor(answering) != nullptr) {
        return answers_.at(answering.getName()).answer;
    }
    return answers_.insert_or_assign(answering.getName(), PreparedAnswer{*answering.openFormId(), FormAnswer(form)})
        .first->second.answer;
}

const HostPlayer &HostSession::join(const std::string &name, bool op)
{
    checkPlayerName(name);
    // The console's messages and commands go by its name, and the front ends' lines by their word for it, so no
    // player may take either, nor be drawn as either.
    const auto drawn = asciiLowercase(withoutFormatCodes(name));
    const auto seen = lookAlikeKey(name);
    for (const auto &console : {host_.server().getCommandSender().getName(), std::string(kConsoleWord)}) {
        if (seen == lookAlikeKey(console)) {
            throw ActionError(ActionError::Problem::BadValue,
                              "a player cannot be called " + console + ", the console's name");
        }
    }
    if (const auto taken = std::as_const(host_.server()).nameTaken(name)) {
        throw ActionError(ActionError::Problem::AlreadyHere, *taken);
    }
    // The game draws a name's "§" codes, so a name drawn as one already here, or drawn like it, would pass for that
    // player.
    for (const auto *present : std::as_const(host_.server()).players()) {
        if (asciiLowercase(withoutFormatCodes(present->getName())) == drawn) {
            throw ActionError(ActionError::Problem::AlreadyHere,
                              name + " would be drawn as " + present->getName() + ", who is here");
        }
        if (lookAlikeKey(present->getName()) == seen) {
            throw ActionError(ActionError::Problem::AlreadyHere,
                              name + " looks like " + present->getName() + ", who is here");
        }
    }
    if (std::as_const(host_.server()).players().size() >= kMostPlayers) {
        throw ActionError(ActionError::Problem::BadValue, "the dev host holds at most " + std::to_string(kMostPlayers) +
                                                              " players, and as many are here; one must leave first");
    }
    auto &joined = host_.server().join(name, op);
    onEvent(SessionEvent{SessionEvent::Kind::PlayerChanged, name, op ? "joined as an operator" : "joined"});
    return joined;
}

void HostSession::leave(const std::string &name)
{
    const auto &leaving = player(name);
    const auto left = leaving.getName();
    host_.server().leave(leaving);
    answers_.erase(left);
    onEvent(SessionEvent{SessionEvent::Kind::PlayerChanged, left, "left"});
}

void HostSession::setOperator(const std::string &name, bool op)
{
    auto &target = present(name);
    target.setOp(op);
    onEvent(SessionEvent{SessionEvent::Kind::PlayerChanged, target.getName(),
                         op ? "is an operator now" : "is no operator now"});
}

void HostSession::setPermission(const std::string &name, const std::string &permission, bool held)
{
    auto &target = present(name);
    if (held) {
        target.grant(permission);
    }
    else {
        target.revoke(permission);
    }
    onEvent(SessionEvent{SessionEvent::Kind::PlayerChanged, target.getName(),
                         (held ? "holds " : "lacks ") + permission + " now"});
}

bool HostSession::runAsConsole(const std::string &line)
{
    return host_.runAsConsole(line);
}

bool HostSession::runAsPlayer(const std::string &name, const std::string &line)
{
    return host_.server().dispatchCommand(present(name), line);
}

std::size_t HostSession::controlIndex(const std::string &digits)
{
    return numbered("control", digits);
}

std::size_t HostSession::control(const std::string &name, const std::string &word) const
{
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return controlIndex(word);
    }
    try {
        return controlByLabel(openModalForm(name), word);
    }
    catch (const std::invalid_argument &error) {
        throw ActionError(ActionError::Problem::BadValue, error.what());
    }
}

std::size_t HostSession::buttonIndex(const std::string &digits)
{
    return numbered("button", digits);
}

std::string HostSession::set(const std::string &name, std::size_t index, const std::string &value)
{
    auto &answering = prepared(name);
    try {
        answering.set(index, value);
    }
    catch (const std::out_of_range &error) {
        throw ActionError(ActionError::Problem::BadValue, error.what());
    }
    catch (const std::invalid_argument &error) {
        throw ActionError(ActionError::Problem::BadValue, "control " + std::to_string(index) + " does not take '" +
                                                              visibleText(value) + "': " + error.what());
    }
    return answering.shown(index);
}

void HostSession::send(const std::string &name, const std::string &text)
{
    auto &sender = present(name);
    const auto &open = openForm(name);
    const auto answer = parsedAnswer(text);
    checkReadable(open, answer);
    const auto who = sender.getName();
    answers_.erase(who);
    const auto before = host_.server().world();
    onEvent(SessionEvent{SessionEvent::Kind::AnswerSent, who, text});
    sender.submitForm(answer);
    lastAnswer_ = effect(who, text, before, host_.server().world());
}

void HostSession::press(const std::string &name, std::size_t button)
{
    std::string answer;
    try {
        answer = buttonAnswer(openForm(name), button);
    }
    catch (const std::out_of_range &error) {
        throw ActionError(ActionError::Problem::BadValue, error.what());
    }
    catch (const std::invalid_argument &) {
        throw ActionError(ActionError::Problem::NoFormOpen,
                          visibleText(name) +
                              "'s open form is a modal form, answered by setting its controls and submitting it");
    }
    send(name, answer);
}

void HostSession::close(const std::string &name)
{
    auto &target = present(name);
    if (target.openForm() == nullptr) {
        throw ActionError(ActionError::Problem::NoFormOpen, visibleText(name) + " has no form open");
    }
    target.dismissForm();
}

void HostSession::reload()
{
    try {
        host_.reload();
    }
    catch (const LoadError &error) {
        const ActionError failed(ActionError::Problem::LoadFailed,
                                 std::string("the plugin could not be loaded again, so none is loaded now: ") +
                                     error.what());
        onEvent(SessionEvent{SessionEvent::Kind::ReloadFailed, {}, failed.what(), true});
        throw failed;
    }
    onEvent(SessionEvent{SessionEvent::Kind::Reloaded,
                         {},
                         "reloaded: the plugin was disabled and its library closed, then loaded again from the file"});
}

void HostSession::shutDown()
{
    host_.shutDown();
}

const BoundedRecord<std::string> &HostSession::formsLeftOpen() const
{
    return host_.formsLeftOpen();
}

const std::optional<AnswerEffect> &HostSession::lastAnswer() const
{
    return lastAnswer_;
}

void HostSession::onEvent(const HostOrSessionEvent &event)
{
    events_.push_back(event);
    listeners_.tell(event);
}

}  // namespace devhost
