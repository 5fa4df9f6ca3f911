#include "plugin/tavrin.h"

#include <endstone/command/console_command_sender.h>
#include <endstone/message.h>

#include <utility>

#include "catalogue/builtin_rules.h"
#include "form/form_answer.h"
#include "form/settings_form.h"
#include "plugin/sender_player.h"

namespace tavrin {

Tavrin::Tavrin() : boolRules(builtinBoolRules()), intRules(builtinIntRules()), lifetime(this, [](Tavrin *) {}) {}

bool Tavrin::onCommand(endstone::CommandSender &sender, const endstone::Command &command,
                       const std::vector<std::string> & /*args*/)
{
    // The host hands the plugin its one command only; the refusal asks nothing of the command or the sender.
    if (refusal) {
        sender.sendErrorMessage(endstone::Message{refusal->senderText});
        return true;
    }
    if (command.getName() != "tavrin") {
        return false;
    }
    endstone::Player *player = detail::senderAsPlayer(getServer(), sender);
    if (player == nullptr) {
        sender.sendErrorMessage(endstone::Message{"§c只有玩家可以使用此命令"});
        return true;
    }
    player->sendMessage(endstone::Message{"§a正在打开Tavrin"});
    showGameRuleForm(*player);
    return true;
}

void Tavrin::onLoad() {}

void Tavrin::onEnable()
{
    refusal = refusalOn(getServer(), releasesOfThisFile());
    if (refusal) {
        getLogger().error(refusal->logLine);
        return;
    }
    getLogger().info("Tavrin by Varnok Enabled!");
}

void Tavrin::onDisable()
{
    // Refused, it was never enabled, and holds no form.
    if (refusal) {
        return;
    }
    getLogger().info("Tavrin by Varnok Disabled!");
    closeOpenForms();
}

void Tavrin::showGameRuleForm(endstone::Player &player)
{
    currentIntValues.clear();
    for (const auto &rule : intRules) {
        currentIntValues[rule.key] = rule.defaultValue;
    }
    auto form = buildSettingsForm(boolRules, intRules, currentIntValues);
    form.setOnSubmit(
        [plugin = std::weak_ptr<Tavrin>(lifetime)](endstone::Player *answering, const std::string &response) {
            auto alive = plugin.lock();
            if (alive && answering != nullptr) {
                alive->forgetOpenForm(*answering);
                alive->handleFormResponse(*answering, response);
            }
        });
    form.setOnClose([plugin = std::weak_ptr<Tavrin>(lifetime)](endstone::Player *closing) {
        if (closing == nullptr) {
            return;
        }
        if (auto alive = plugin.lock()) {
            alive->forgetOpenForm(*closing);
        }
        closing->sendMessage(endstone::Message{"§c表单已取消"});
    });
    rememberOpenForm(player);
    player.sendForm(std::move(form));
}

void Tavrin::handleFormResponse(endstone::Player &player, const std::string &response)
{
    // The form may have been opened while the player still held the right.
    if (!player.hasPermission(kAdminPermission)) {
        player.sendMessage(endstone::Message{"§c你没有权限修改游戏规则"});
        return;
    }
    auto &server = getServer();
    const auto dispatch = [&server](std::string commandLine) {
        return server.dispatchCommand(server.getCommandSender(), std::move(commandLine));
    };
    player.sendMessage(endstone::Message{
        applyFormAnswer(response, boolRules, intRules, currentIntValues, server.getMinecraftVersion(), dispatch)});
}

void Tavrin::rememberOpenForm(const endstone::Player &player)
{
    const auto &server = getServer();
    std::erase_if(openFormHolders, [&server](const auto &holder) { return server.getPlayer(holder.first) == nullptr; });
    ++openFormHolders[player.getUniqueId()];
}

void Tavrin::forgetOpenForm(const endstone::Player &player)
{
    if (const auto held = openFormHolders.find(player.getUniqueId()); held != openFormHolders.end()) {
        if (--held->second == 0) {
            openFormHolders.erase(held);
        }
    }
}

void Tavrin::closeOpenForms()
{
    // Taken out first: a host whose closing runs callbacks would otherwise change the set under the loop.
    const auto holders = std::exchange(openFormHolders, {});
    for (const auto &[id, forms] : holders) {
        // A pointer up to 0.11, a Nullable from 0.12.
        if (auto player = getServer().getPlayer(id)) {
            player->closeForm();
        }
    }
}

}  // namespace tavrin
