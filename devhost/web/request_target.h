#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

/// The path and query of a request's target ("/api/state?since=4"): the path's segments and the query's names and
/// values each percent-decoded, a "+" in the query a space. An escape that is not one ("%zz", "%4") stays as it was
/// written. The path is split before it is decoded, so that "/api%2Fstate" is one segment, "api/state".
struct RequestTarget {
    /// As written, for messages.
    std::string path;
    std::vector<std::string> segments;
    std::map<std::string, std::string> query;

    static RequestTarget parse(std::string_view target);
    /// The value of the query's parameter `name`, if the query has it.
    [[nodiscard]] std::optional<std::string> param(const std::string &name) const;
};

}  // namespace devhost
