#include "server/host_player.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "server/host_server.h"
#include "server/message_text.h"
#include "text/overloaded.h"

namespace devhost {

namespace {

/// Two FNV-1a hashes of the name fill the sixteen bytes.
endstone::UUID idFromName(std::string_view name)
{
    endstone::UUID id;
    for (std::size_t half = 0; half < 2; ++half) {
        std::uint64_t hash = 14695981039346656037ULL ^ half;
        for (const unsigned char c : name) {
            hash = (hash ^ c) * 1099511628211ULL;
        }
        for (std::size_t byte = 0; byte < 8; ++byte) {
            id.data[half * 8 + byte] = static_cast<std::uint8_t>(hash >> (byte * 8));
        }
    }
    return id;
}

}  // namespace

HostPlayer::HostPlayer(HostServer &server, std::string name, bool op)
    : server_(server), name_(std::move(name)), id_(idFromName(name_)), op_(op)
{
}

bool HostPlayer::isOp() const
{
    return op_;
}

void HostPlayer::setOp(bool value)
{
    op_ = value;
}

bool HostPlayer::hasPermission(std::string name) const
{
    if (const auto found = overrides_.find(name); found != overrides_.end()) {
        return found->second;
    }
    switch (server_.permissionDefault(name).value_or(endstone::PermissionDefault::Operator)) {
    case endstone::PermissionDefault::True:
        return true;
    case endstone::PermissionDefault::False:
    case endstone::PermissionDefault::Console:
        return false;
    case endstone::PermissionDefault::Operator:
        return op_;
    case endstone::PermissionDefault::NotOperator:
        return !op_;
    }
    return false;
}

void HostPlayer::sendMessage(const endstone::Message &message) const
{
    server_.deliver(name_, chat_, message, false);
}

void HostPlayer::sendErrorMessage(const endstone::Message &message) const
{
    server_.deliver(name_, chat_, message, true);
}

endstone::Server &HostPlayer::getServer() const
{
    return server_;
}

std::string HostPlayer::getName() const
{
    return name_;
}

endstone::UUID HostPlayer::getUniqueId() const
{
    return id_;
}

void HostPlayer::sendForm(FormVariant form)
{
    const auto title = std::visit([](const auto &shown) { return shown.getTitle(); }, form);
    forms_.emplace(nextFormId_++, std::move(form));
    if (const auto &events = server_.events()) {
        events(HostEvent{HostEvent::Kind::FormOpened, name_, messageText(title)});
    }
}

void HostPlayer::closeForm()
{
    if (forms_.empty()) {
        return;
    }
    forms_.clear();
    if (const auto &events = server_.events()) {
        events(HostEvent{HostEvent::Kind::FormClosed, name_, ""});
    }
}

void HostPlayer::grant(const std::string &permission)
{
    overrides_[permission] = true;
}

void HostPlayer::revoke(const std::string &permission)
{
    overrides_[permission] = false;
}

const BoundedRecord<ChatLine> &HostPlayer::chat() const
{
    return chat_;
}

const HostPlayer::FormVariant *HostPlayer::openForm() const
{
    return forms_.empty() ? nullptr : &forms_.begin()->second;
}

std::optional<std::uint32_t> HostPlayer::openFormId() const
{
    if (forms_.empty()) {
        return std::nullopt;
    }
    return forms_.begin()->first;
}

std::size_t HostPlayer::heldForms() const
{
    return forms_.size();
}

std::vector<HostPlayer::HeldForm> HostPlayer::listHeldForms() const
{
    std::vector<HeldForm> held;
    held.reserve(forms_.size());
    for (const auto &[id, form] : forms_) {
        held.push_back({id, messageText(std::visit([](const auto &shown) { return shown.getTitle(); }, form))});
    }
    return held;
}

void HostPlayer::submitForm(const nlohmann::json &answer)
{
    const auto shown = forms_.begin();
    if (shown == forms_.end()) {
        throw std::logic_error(name_ + " has no form open");
    }
    const auto form = std::move(shown->second);
    forms_.erase(shown);
    // The framework reads the answer inside the same catch as the callbacks, so an answer of the wrong kind is
    // logged as a callback's error, the form gone.
    callBack("submit", [&] {
        std::visit(Overloaded{
                       [&](const endstone::MessageForm &message) {
                           if (const auto onSubmit = message.getOnSubmit()) {
                               onSubmit(this, answer.get<bool>() ? 0 : 1);
                           }
                       },
                       [&](const endstone::ActionForm &action) {
                           const int selection = answer.get<int>();
                           if (const auto onSubmit = action.getOnSubmit()) {
                               onSubmit(this, selection);
                           }
                           pressButton(action, selection);
                       },
                       [&](const endstone::ModalForm &modal) {
                           if (const auto onSubmit = modal.getOnSubmit()) {
                               onSubmit(this, answer.dump());
                           }
                       },
                   },
                   form);
    });
}

void HostPlayer::pressButton(const endstone::ActionForm &form, int selection)
{
    int index = 0;
    for (const auto &control : form.getControls()) {
        if (const auto *button = std::get_if<endstone::Button>(&control)) {
            if (index == selection) {
                if (const auto onClick = button->getOnClick()) {
                    onClick(this);
                }
                return;
            }
            ++index;
        }
    }
}

void HostPlayer::dismissForm()
{
    const auto shown = forms_.begin();
    if (shown == forms_.end()) {
        throw std::logic_error(name_ + " has no form open");
    }
    const auto onClose = std::visit([](const auto &form) { return form.getOnClose(); }, shown->second);
    forms_.erase(shown);
    if (const auto &events = server_.events()) {
        events(HostEvent{HostEvent::Kind::FormClosed, name_, ""});
    }
    if (onClose) {
        callBack("close", [&] { onClose(this); });
    }
}

void HostPlayer::callBack(const char *which, const std::function<void()> &call)
{
    // The framework catches what a form's callback throws, logs it and goes on.
    try {
        call();
    }
    catch (const std::exception &error) {
        server_.getLogger().log(endstone::Logger::Error, std::string("Error occurred when calling a on ") + which +
                                                             " callback of a form: " + error.what());
    }
}

}  // namespace devhost
