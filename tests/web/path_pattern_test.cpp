#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "web/path_pattern.h"
#include "web/request_target.h"

namespace devhost {

namespace {

struct PathCase {
    std::string name;
    std::string pattern;
    /// A request's target, as sent.
    std::string target;
    std::optional<PathParts> parts;
};

class PathPatternMatch : public testing::TestWithParam<PathCase> {};

TEST_P(PathPatternMatch, TakesTheSegmentsItLeavesOpen)
{
    const auto &matched = GetParam();
    EXPECT_EQ(PathPattern(matched.pattern).match(RequestTarget::parse(matched.target).segments), matched.parts);
}

constexpr const char *kControl = "/api/players/{text}/form/controls/{digits}";

INSTANTIATE_TEST_SUITE_P(
    Paths, PathPatternMatch,
    testing::Values(
        PathCase{"TheSamePath", "/api/state", "/api/state?since=4", PathParts{}},
        PathCase{"TheRoot", "/", "/", PathParts{}},
        PathCase{"ANameAndAnIndex", kControl, "/api/players/Steve/form/controls/40", PathParts{"Steve", "40"}},
        PathCase{"ANameDecoded", kControl, "/api/players/Two%20Words/form/controls/0", PathParts{"Two Words", "0"}},
        PathCase{"ADecodedSlashStaysInItsSegment", kControl, "/api/players/A%2FB/form/controls/1",
                 PathParts{"A/B", "1"}},
        PathCase{"ASlashWrittenAsAnEscapeDividesNothing", "/api/state", "/api%2Fstate", std::nullopt},
        PathCase{"AnEmptyName", kControl, "/api/players//form/controls/1", std::nullopt},
        PathCase{"AnIndexThatIsNotDigits", kControl, "/api/players/Steve/form/controls/1e3", std::nullopt},
        PathCase{"ASlashAtTheEnd", "/api/state", "/api/state/", std::nullopt},
        PathCase{"ASegmentMore", "/api/reload", "/api/reload/now", std::nullopt},
        PathCase{"NotAPath", "/api/state", "api/state", std::nullopt},
        PathCase{"ADotIsADot", "/page.js", "/page-js", std::nullopt},
        // Two million characters: a matcher that recursed for each would overflow the stack.
        PathCase{"ANameOfTwoMillionCharacters", "/api/players/{text}/run",
                 "/api/players/" + std::string(2'000'000, 'A') + "/run", PathParts{std::string(2'000'000, 'A')}}),
    [](const testing::TestParamInfo<PathCase> &info) { return info.param.name; });

}  // namespace

}  // namespace devhost
