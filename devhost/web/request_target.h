#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace devhost {

/// The path and query of a request's target ("/api/state?since=4"), each name and value percent-decoded, a "+" in
/// the query a space. An escape that is not one ("%zz", "%4") stays as it was written.
struct RequestTarget {
    std::string path;
    std::map<std::string, std::string> query;

    static RequestTarget parse(std::string_view target);
    /// The value of the query's parameter `name`, if the query has it.
    [[nodiscard]] std::optional<std::string> param(const std::string &name) const;
};

}  // namespace devhost
