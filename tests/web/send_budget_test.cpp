/*
 * Checks which held answers SendBudget gives up when a new one would take it past its byte limit.
 * Each test takes answers through a wrapper that records the names given up, in order, and then
 * compares that record. The handles stay in local variables because destroying one lets its answer
 * go and frees its room.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "web/send_budget.h"

namespace devhost {

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Each call makes a separate text, even for equal sizes; answers share one only when they are
// passed the same pointer.
std::shared_ptr<const std::string> text(std::size_t bytes)
{
    return std::make_shared<const std::string>(bytes, 'x');
}

/// A budget whose answers say, by name, when they are given up.
class Answers {
public:
    explicit Answers(std::size_t limit) : budget_(limit) {}

    std::unique_ptr<SendBudget::Held> take(const std::string &name, std::shared_ptr<const std::string> text)
    {
        // The callback writes into this object, so it must outlive the handles; the tests declare
        // it before them.
        return budget_.take(std::move(text), [this, name] { givenUp_.push_back(name); });
    }
    [[nodiscard]] const std::vector<std::string> &givenUp() const
    {
        return givenUp_;
    }

private:
    SendBudget budget_;
    std::vector<std::string> givenUp_;
};

using Names = std::vector<std::string>;

TEST(SendBudget, CountsATextSharedByManyAnswersOnce)
{
    // Counted once, the shared text and the other make 4 MiB and fit; counted twice they would
    // make 6.
    Answers answers(5 * kMiB);
    const auto state = text(2 * kMiB);
    const auto first = answers.take("first", state);
    const auto second = answers.take("second", state);
    const auto other = answers.take("other", text(2 * kMiB));
    EXPECT_EQ(answers.givenUp(), Names{}) << "the shared text was counted twice";
}

TEST(SendBudget, GivesUpTheLargeAnswersHeldLongestForANewOne)
{
    Answers answers(3 * kMiB);
    const auto first = answers.take("first", text(kMiB));
    const auto error = answers.take("error", text(100));
    const auto second = answers.take("second", text(kMiB));
    // Dropping "first" leaves 1 + 2 MiB, exactly the limit, so the 100 bytes of "error" must not
    // count against it. The fourth text then needs both "second" and "third" gone, as 2 + 2 MiB is
    // still too much.
    const auto third = answers.take("third", text(2 * kMiB));
    EXPECT_EQ(answers.givenUp(), Names{"first"});
    const auto fourth = answers.take("fourth", text(2 * kMiB));
    EXPECT_EQ(answers.givenUp(), (Names{"first", "second", "third"}));
    EXPECT_EQ(fourth->text().size(), 2 * kMiB);
}

TEST(SendBudget, GivesUpEveryAnswerOfASharedTextBeforeItMakesRoom)
{
    // Giving up "first" alone frees nothing while "second" still holds the same text, so both go
    // before the new 2 MiB fit under 3.
    Answers answers(3 * kMiB);
    const auto state = text(2 * kMiB);
    const auto first = answers.take("first", state);
    const auto second = answers.take("second", state);
    const auto large = text(2 * kMiB);
    const auto other = answers.take("other", large);
    EXPECT_EQ(answers.givenUp(), (Names{"first", "second"}));
    // One more answer of a text already held takes no more room.
    const auto again = answers.take("again", large);
    EXPECT_EQ(answers.givenUp(), (Names{"first", "second"}));
}

TEST(SendBudget, AnAnswerLetGoOfMakesRoomWithoutGivingUpAnother)
{
    Answers answers(3 * kMiB);
    auto first = answers.take("first", text(2 * kMiB));
    first.reset();
    const auto second = answers.take("second", text(2 * kMiB));
    const auto small = answers.take("small", text(64 * 1024));
    EXPECT_EQ(answers.givenUp(), Names{});
}

TEST(SendBudget, TakesATextLargerThanItsLimitOnceItHoldsNothingElse)
{
    // Each text is twice the limit, yet "first" is taken while nothing is held, and "second" is
    // kept once "first" has been given up.
    Answers answers(kMiB);
    const auto first = answers.take("first", text(2 * kMiB));
    const auto second = answers.take("second", text(2 * kMiB));
    EXPECT_EQ(answers.givenUp(), Names{"first"});
    EXPECT_EQ(second->text().size(), 2 * kMiB);
}

}  // namespace

}  // namespace devhost
