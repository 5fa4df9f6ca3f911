#include "server/quoted_value.h"

#include <cstddef>

namespace devhost {

namespace {

constexpr std::size_t kLongestQuoted = 40;

}  // namespace

std::string quotedValue(std::string_view value)
{
    if (value.size() <= kLongestQuoted) {
        return "'" + std::string(value) + "'";
    }
    return "'" + std::string(value.substr(0, kLongestQuoted)) + "...' (" + std::to_string(value.size()) +
           " bytes in all)";
}

}  // namespace devhost
