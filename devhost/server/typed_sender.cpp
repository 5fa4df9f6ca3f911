#include "server/typed_sender.h"

#if __has_include(<endstone/object.h>)

#include <endstone/actor/actor.h>
#include <endstone/actor/mob.h>
#include <endstone/command/command_sender.h>
#include <endstone/permissions/permissible.h>

#include <optional>
#include <typeindex>
#include <unordered_map>

namespace devhost {

namespace {

/// Each type of the sender hierarchy under its base, by the dev host's own type information, as the runtime
/// registers them at its start.
const std::unordered_map<std::type_index, std::optional<std::type_index>> &senderHierarchy()
{
    static const std::unordered_map<std::type_index, std::optional<std::type_index>> hierarchy{
        {typeid(endstone::Permissible), std::nullopt},
        {typeid(endstone::CommandSender), typeid(endstone::Permissible)},
        {typeid(endstone::ConsoleCommandSender), typeid(endstone::CommandSender)},
        {typeid(endstone::Actor), typeid(endstone::CommandSender)},
        {typeid(endstone::Mob), typeid(endstone::Actor)},
        {typeid(endstone::Player), typeid(endstone::Mob)},
    };
    return hierarchy;
}

}  // namespace

bool isTypeInstanceOf(const std::type_info &from, const std::type_info &target)
{
    if (from == target) {
        return true;
    }
    const auto &hierarchy = senderHierarchy();
    if (!hierarchy.contains(target)) {
        return false;
    }
    for (auto type = hierarchy.find(from); type != hierarchy.end() && type->second;
         type = hierarchy.find(*type->second)) {
        if (*type->second == std::type_index(target)) {
            return true;
        }
    }
    return false;
}

}  // namespace devhost

#endif
