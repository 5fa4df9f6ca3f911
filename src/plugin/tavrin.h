#pragma once

#include <endstone/command/command.h>
#include <endstone/command/command_sender.h>
#include <endstone/player.h>
#include <endstone/plugin/plugin.h>
#include <endstone/util/uuid.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/rule_info.h"
#include "plugin/release_refusal.h"

namespace tavrin {

/// The right that opens the settings form and applies its answer.
inline constexpr const char *kAdminPermission = "tavrin.admin";

/// Lets operators set the world's difficulty and game rules from one form.
class Tavrin : public endstone::Plugin {
public:
    Tavrin();

    bool onCommand(endstone::CommandSender &sender, const endstone::Command &command,
                   const std::vector<std::string> &args) override;
    void onLoad() override;
    void onEnable() override;
    void onDisable() override;

private:
    void showGameRuleForm(endstone::Player &player);
    void handleFormResponse(endstone::Player &player, const std::string &response);
    /// Notes a form about to be sent, and forgets the players who have left, their forms gone with them.
    void rememberOpenForm(const endstone::Player &player);
    void forgetOpenForm(const endstone::Player &player);
    /// The host keeps a form, and its callbacks, in the player; they are code of this library, which the host
    /// may close after disabling us. So our forms go first.
    void closeOpenForms();

    /// The value each numeric control was shown with: the old value a change report names.
    std::map<std::string, std::int32_t> currentIntValues;
    std::vector<BoolRuleInfo> boolRules;
    std::vector<IntRuleInfo> intRules;
    /// By the id of each player online who holds settings forms, how many were sent and not yet answered or closed.
    /// One entry a player, so that a player who opens forms again and again, which the host may drop without a
    /// callback, costs no more than one who opens one.
    std::map<endstone::UUID, std::size_t> openFormHolders;
    /// The host keeps open forms, and their callbacks, after it may have destroyed the plugin. The callbacks
    /// hold a weak reference to this non-owning handle, which expires with the plugin.
    std::shared_ptr<Tavrin> lifetime;
    /// Set while the server runs a release older than this file is for, on which the plugin's calls on a player
    /// would reach other functions: then it only says so.
    std::optional<Refusal> refusal;
};

}  // namespace tavrin
