#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devhost {

/// The parts of a path its pattern leaves open, in order: a player's name, a control's index.
using PathParts = std::vector<std::string>;

/// A path such as "/api/players/{text}/form/controls/{digits}", matched segment by segment against a path already
/// split into its decoded segments: "{text}" takes any one segment that is not empty, "{digits}" one of digits
/// alone, and every other segment must be the same. Each segment is looked at once, however long it is.
class PathPattern {
public:
    explicit PathPattern(std::string_view pattern);

    /// The segments the open parts took, or nothing when the path is not one of this pattern's.
    [[nodiscard]] std::optional<PathParts> match(const std::vector<std::string> &segments) const;

private:
    std::vector<std::string> segments_;
};

/// The segments of a path between its slashes ("/api/state" is "api", "state"; "/" is one empty segment), as
/// written; none for a path that does not begin with "/".
std::vector<std::string> pathSegments(std::string_view path);

}  // namespace devhost
