#pragma once

#include <vector>

#include "catalogue/rule_info.h"

namespace tavrin {

/// The switch rules, in the order the form shows them.
std::vector<BoolRuleInfo> builtinBoolRules();

/// The numeric rules, in the order the form shows them.
std::vector<IntRuleInfo> builtinIntRules();

}  // namespace tavrin
