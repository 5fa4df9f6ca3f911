#include "host_player.h"

#include <stdexcept>
#include <utility>

#include "host_server.h"
#include "message_text.h"

HostPlayer::HostPlayer(HostServer &server, std::string name, bool op) : server_(server), name_(std::move(name)), op_(op)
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

endstone::Player *HostPlayer::asPlayer() const
{
    return const_cast<HostPlayer *>(this);
}

void HostPlayer::sendForm(endstone::FormVariant form)
{
    form_ = std::move(form);
    if (const auto &events = server_.events()) {
        const auto title = std::visit([](const auto &shown) { return shown.getTitle(); }, *form_);
        events(HostEvent{HostEvent::Kind::FormOpened, name_, messageText(title)});
    }
}

void HostPlayer::closeForm()
{
    if (!form_) {
        return;
    }
    auto closed = std::move(*form_);
    form_.reset();
    if (const auto &events = server_.events()) {
        events(HostEvent{HostEvent::Kind::FormClosed, name_, ""});
    }
    const auto onClose = std::visit([](const auto &shown) { return shown.getOnClose(); }, closed);
    if (onClose) {
        onClose(this);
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

const std::vector<ChatLine> &HostPlayer::chat() const
{
    return chat_;
}

const endstone::FormVariant *HostPlayer::openForm() const
{
    return form_ ? &*form_ : nullptr;
}

void HostPlayer::submitForm(const std::string &answer)
{
    const auto *modal = form_ ? std::get_if<endstone::ModalForm>(&*form_) : nullptr;
    if (modal == nullptr) {
        throw std::logic_error(name_ + " has no form open");
    }
    const auto onSubmit = modal->getOnSubmit();
    form_.reset();
    if (onSubmit) {
        onSubmit(this, answer);
    }
}

void HostPlayer::dropForm()
{
    form_.reset();
}
