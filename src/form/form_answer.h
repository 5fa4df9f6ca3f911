#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/rule_info.h"

namespace tavrin {

/// Runs one command line on the server; true when it succeeded.
using CommandDispatch = std::function<bool(std::string commandLine)>;

/// Applies a settings form answer: dispatches the difficulty command, then one command per changed switch rule,
/// then per changed numeric rule, one at a time and in catalogue order. Returns the one message for the player:
/// the change report, the no-change notice, or the error notice when the answer cannot be read. gameVersion is the
/// server's game release as Server::getMinecraftVersion spells it; the locator bar's command follows it.
std::string applyFormAnswer(const std::string &answer, const std::vector<BoolRuleInfo> &boolRules,
                            const std::vector<IntRuleInfo> &intRules,
                            const std::map<std::string, std::int32_t> &shownIntValues, std::string_view gameVersion,
                            const CommandDispatch &dispatch);

}  // namespace tavrin
