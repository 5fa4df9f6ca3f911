#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/rule_info.h"

/// Runs one command line on the server; true when it succeeded.
using CommandDispatch = std::function<bool(std::string commandLine)>;

/// Applies a settings form answer: dispatches the difficulty command, then one command per changed switch rule,
/// then per changed numeric rule, one at a time and in catalogue order. Returns the one message for the player:
/// the change report, the no-change notice, or the error notice when the answer cannot be read.
std::string applyFormAnswer(const std::string &answer, const std::vector<BoolRuleInfo> &boolRules,
                            const std::vector<IntRuleInfo> &intRules,
                            const std::map<std::string, std::int32_t> &shownIntValues, const CommandDispatch &dispatch);
