#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tavrin::detail {

/// The value a numeric rule's control was shown with; 0 for a rule the record does not hold.
inline std::int32_t shownValue(const std::map<std::string, std::int32_t> &shownIntValues, const std::string &key)
{
    const auto found = shownIntValues.find(key);
    return found == shownIntValues.end() ? 0 : found->second;
}

}  // namespace tavrin::detail
