#pragma once

#include <endstone/form/modal_form.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue/rule_info.h"

namespace tavrin {

/// The settings form without its callbacks, its controls where FormLayout puts them. Numeric controls start on the
/// value shownIntValues holds for their key (0 when it holds none).
endstone::ModalForm buildSettingsForm(const std::vector<BoolRuleInfo> &boolRules,
                                      const std::vector<IntRuleInfo> &intRules,
                                      const std::map<std::string, std::int32_t> &shownIntValues);

}  // namespace tavrin
