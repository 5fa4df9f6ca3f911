#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "versions/framework_release.h"

namespace {

using versions::FrameworkRelease;

FrameworkRelease readable(const std::string &text)
{
    const auto release = FrameworkRelease::parse(text);
    EXPECT_TRUE(release.has_value()) << "'" << text << "' should be read";
    return release.value_or(FrameworkRelease{});
}

// What the framework's package versions look like, and what they do not.
TEST(FrameworkRelease, ReadsPep440NormalFormsOnly)
{
    for (const char *text : {"0.10.1", "0.10.1.dev3+gabc", "0.10.2", "0.10.2.dev1", "0.11.0rc1", "0.10", "0.10.2a1",
                             "0.10.2b2.dev1", "0.10.2.post1", "0.10.2.post1.dev4", "0.10.19.dev3+g1a2b3c4.d20260101"}) {
        EXPECT_TRUE(FrameworkRelease::parse(text).has_value()) << text;
    }
    for (const char *text : {"",
                             "garbage",
                             "v0.10.2",
                             "0.10.",
                             ".10.2",
                             "0.10..2",
                             "0.10.2.",
                             "0.10.2rc",
                             "0.10.2c1",
                             "0.10.2.dev",
                             "0.10.2.post",
                             "0.10.2+",
                             "0.10.2+g..1",
                             "0.10.2+.g1",
                             "0.10.2+G1",
                             "0.10.2 ",
                             " 0.10.2",
                             "0.10.2-1",
                             "0.10.2.DEV1",
                             "0.10.2.dev1.post1",
                             "0.10.2rc1a1",
                             "1234567890.0.0",
                             "0.10.1234567890",
                             "0.10.2\n"}) {
        EXPECT_FALSE(FrameworkRelease::parse(text).has_value()) << "'" << text << "'";
    }
}

// PEP 440's order: a development build before what it leads to, pre-releases before the release, post-releases
// after it, and numbers compared as numbers.
TEST(FrameworkRelease, OrdersAsPep440)
{
    const std::vector<std::string> ascending{
        "0.9.99",   "0.10.0",    "0.10.1.dev3+gabc", "0.10.1",   "0.10.1.post1.dev2", "0.10.1.post1", "0.10.2.dev1",
        "0.10.2a1", "0.10.2a12", "0.10.2b2.dev1",    "0.10.2b2", "0.10.2rc1",         "0.10.2",       "0.10.2.post1",
        "0.10.10",  "0.11.0rc1", "0.11.0",           "1.0"};
    for (std::size_t lower = 0; lower < ascending.size(); ++lower) {
        for (std::size_t higher = lower + 1; higher < ascending.size(); ++higher) {
            EXPECT_LT(readable(ascending[lower]), readable(ascending[higher]))
                << ascending[lower] << " < " << ascending[higher];
        }
    }
}

// Missing numbers are zeros, and a local part does not count.
TEST(FrameworkRelease, SameReleaseWhateverTheSpelling)
{
    EXPECT_EQ(readable("0.10"), readable("0.10.0"));
    EXPECT_EQ(readable("0.10.0.0"), readable("0.10.0"));
    EXPECT_EQ(readable("0.10.2+g1a2b3c4"), readable("0.10.2"));
    EXPECT_EQ(readable("0.10.2.dev1+g1a2b3c4"), readable("0.10.2.dev1"));
    EXPECT_NE(readable("0.10.2.dev1"), readable("0.10.2"));
}

// Numbers are read as numbers, as PEP 440 reads them: leading zeros do not count, in any part, and the normal form
// drops them; the release numbers are those given, and no number has more digits than a release's may.
struct SpellingCase {
    const char *given;
    const char *normalForm;
    std::vector<long> numbers;
};

class Spelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(Spelling, IsReadAsItsNumbers)
{
    const auto release = readable(GetParam().given);
    EXPECT_EQ(release.normalForm(), GetParam().normalForm);
    EXPECT_EQ(release.numbers(), GetParam().numbers);
    EXPECT_EQ(release, readable(GetParam().normalForm));
}

INSTANTIATE_TEST_SUITE_P(
    Versions, Spelling,
    testing::Values(SpellingCase{"0.10.2", "0.10.2", {0, 10, 2}}, SpellingCase{"00.10.2", "0.10.2", {0, 10, 2}},
                    SpellingCase{"0.10.02", "0.10.2", {0, 10, 2}}, SpellingCase{"0.010.002", "0.10.2", {0, 10, 2}},
                    SpellingCase{"0.10", "0.10", {0, 10}}, SpellingCase{"0.10.0.0", "0.10.0.0", {0, 10, 0, 0}},
                    SpellingCase{"0.10.2rc01", "0.10.2rc1", {0, 10, 2}},
                    SpellingCase{"0.10.2a1.post02.dev03", "0.10.2a1.post2.dev3", {0, 10, 2}},
                    SpellingCase{"0.10.19.dev3+g1a2b3c4", "0.10.19.dev3+g1a2b3c4", {0, 10, 19}},
                    SpellingCase{"0.10.2.post1", "0.10.2.post1", {0, 10, 2}},
                    SpellingCase{"0000000000001.999999999", "1.999999999", {1, 999999999}}));

// A release can be read where the compiler reads it, so that a build refuses a release of its own that does not.
static_assert(FrameworkRelease::parse("0.10.2").has_value());
static_assert(!FrameworkRelease::parse("0.10.x").has_value());
static_assert(*FrameworkRelease::parse("0.10.1") < *FrameworkRelease::parse("00.10.02"));

}  // namespace
