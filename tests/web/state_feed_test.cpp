#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "web/state_feed.h"

namespace devhost {

namespace {

/// A feed whose states are made when the test says, with every poll it was asked recorded.
class Feed : public testing::Test {
protected:
    /// Asks for the next update of a page last sent `seen`; what it is sent lands in `sent`.
    bool follow(std::uint64_t seen, std::vector<StateUpdate> &sent)
    {
        return feed_.next(seen, [&sent](StateUpdate update) { sent.push_back(std::move(update)); });
    }

    /// Answers the make asked for last.
    void make(StateFeed::WrittenState state)
    {
        ASSERT_FALSE(pending_.empty());
        auto done = std::move(pending_.back());
        pending_.pop_back();
        done(std::move(state));
    }

    static StateFeed::WrittenState state(std::uint64_t version, bool append, const std::string &text)
    {
        return {version, version * 10, append, false, std::make_shared<const std::string>(text)};
    }

    std::vector<StatePoll> polls_;
    std::vector<std::function<void(StateFeed::WrittenState)>> pending_;
    StateFeed feed_{[this](StatePoll poll, std::function<void(StateFeed::WrittenState)> done) {
        polls_.push_back(poll);
        pending_.push_back(std::move(done));
    }};
};

TEST_F(Feed, PagesShareOneWrittenStateAVersion)
{
    feed_.versionMoved(5);
    std::vector<StateUpdate> first;
    std::vector<StateUpdate> second;
    EXPECT_TRUE(follow(0, first));
    EXPECT_TRUE(follow(0, second));
    ASSERT_EQ(polls_.size(), 1U) << "two pages asking at once made the state twice";
    EXPECT_FALSE(polls_[0].eventsSeen.has_value());
    make(state(5, false, "whole 5"));
    ASSERT_EQ(first.size(), 1U);
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(first[0].version, 5U);
    EXPECT_EQ(first[0].text, second[0].text) << "each page holds a copy of its own";
    EXPECT_EQ(*first[0].text, "whole 5");

    // A page joining at the same version is sent the same text, made no more.
    std::vector<StateUpdate> third;
    EXPECT_TRUE(follow(0, third));
    EXPECT_EQ(polls_.size(), 1U);
    ASSERT_EQ(third.size(), 1U);
    EXPECT_EQ(third[0].text, first[0].text);

    // Nothing newer: nothing is made and nothing kept.
    EXPECT_FALSE(follow(5, first));
    EXPECT_EQ(polls_.size(), 1U);
}

TEST_F(Feed, PagesSentTheLastVersionGetWhatItAddedAndOthersTheWholeState)
{
    feed_.versionMoved(5);
    std::vector<StateUpdate> keeping;
    std::vector<StateUpdate> alsoKeeping;
    follow(0, keeping);
    make(state(5, false, "whole 5"));
    follow(0, alsoKeeping);

    feed_.versionMoved(7);
    follow(5, keeping);
    follow(5, alsoKeeping);
    ASSERT_EQ(polls_.size(), 2U);
    EXPECT_EQ(polls_[1].seen, 5U);
    EXPECT_EQ(polls_[1].eventsSeen, 50U);
    make(state(7, true, "added since 5"));
    ASSERT_EQ(keeping.size(), 2U);
    ASSERT_EQ(alsoKeeping.size(), 2U);
    EXPECT_EQ(*keeping[1].text, "added since 5");
    EXPECT_EQ(keeping[1].text, alsoKeeping[1].text);

    // A page that has seen nothing, or an older version, needs the whole state, made once for both.
    std::vector<StateUpdate> fresh;
    std::vector<StateUpdate> behind;
    follow(0, fresh);
    follow(3, behind);
    ASSERT_EQ(polls_.size(), 3U);
    EXPECT_FALSE(polls_[2].eventsSeen.has_value());
    make(state(7, false, "whole 7"));
    ASSERT_EQ(fresh.size(), 1U);
    ASSERT_EQ(behind.size(), 1U);
    EXPECT_EQ(*fresh[0].text, "whole 7");
    EXPECT_EQ(fresh[0].text, behind[0].text);
}

TEST_F(Feed, PageBehindWhileStatesAreMadeGetsTheNewestOnly)
{
    feed_.versionMoved(2);
    std::vector<StateUpdate> slow;
    follow(0, slow);
    make(state(2, false, "whole 2"));
    // Versions 3 to 9 come while the page takes version 2; it is then sent 9, whole, and nothing of those between.
    for (std::uint64_t version = 3; version <= 9; ++version) {
        feed_.versionMoved(version);
    }
    std::vector<StateUpdate> other;
    follow(2, other);
    make(state(9, true, "added since 2"));
    follow(0, other);
    make(state(9, false, "whole 9"));
    follow(2, slow);
    ASSERT_EQ(slow.size(), 2U);
    EXPECT_EQ(slow[1].version, 9U);
    EXPECT_EQ(*slow[1].text, "added since 2");
}

TEST_F(Feed, StateThatFailsIsToldOnceAndMadeAgainOnlyForANewerVersion)
{
    feed_.versionMoved(4);
    std::vector<StateUpdate> sent;
    follow(0, sent);
    make({0, 0, false, true, std::make_shared<const std::string>("failed")});
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(*sent[0].text, "failed");
    EXPECT_TRUE(pending_.empty()) << "the failed state was asked again at once";
    EXPECT_FALSE(follow(sent[0].version, sent));
    EXPECT_EQ(polls_.size(), 1U);

    std::vector<StateUpdate> joining;
    EXPECT_TRUE(follow(0, joining));
    EXPECT_EQ(polls_.size(), 1U) << "a page joining is told of the failure without making it again";

    feed_.versionMoved(5);
    EXPECT_TRUE(follow(sent[0].version, sent));
    ASSERT_EQ(polls_.size(), 2U);
    EXPECT_FALSE(polls_[1].eventsSeen.has_value()) << "after a failure, the state is made whole";
    make(state(5, false, "whole 5"));
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(*sent[1].text, "whole 5");
}

}  // namespace

}  // namespace devhost
