#include "web/path_pattern.h"

#include <algorithm>

namespace devhost {

namespace {

constexpr std::string_view kText = "{text}";
constexpr std::string_view kDigits = "{digits}";

bool open(std::string_view pattern)
{
    return pattern == kText || pattern == kDigits;
}

bool takes(std::string_view pattern, const std::string &segment)
{
    if (pattern == kText) {
        return !segment.empty();
    }
    if (pattern == kDigits) {
        return !segment.empty() && std::all_of(segment.begin(), segment.end(),
                                               [](char character) { return character >= '0' && character <= '9'; });
    }
    return pattern == segment;
}

}  // namespace

std::vector<std::string> pathSegments(std::string_view path)
{
    std::vector<std::string> segments;
    if (path.empty() || path.front() != '/') {
        return segments;
    }
    path.remove_prefix(1);
    while (true) {
        const auto slash = path.find('/');
        segments.emplace_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return segments;
        }
        path.remove_prefix(slash + 1);
    }
}

PathPattern::PathPattern(std::string_view pattern) : segments_(pathSegments(pattern)) {}

std::optional<PathParts> PathPattern::match(const std::vector<std::string> &segments) const
{
    if (segments.size() != segments_.size()) {
        return std::nullopt;
    }
    PathParts parts;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!takes(segments_[i], segments[i])) {
            return std::nullopt;
        }
        if (open(segments_[i])) {
            parts.push_back(segments[i]);
        }
    }
    return parts;
}

}  // namespace devhost
