#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "web/send_budget.h"

namespace devhost {

namespace {

std::shared_ptr<const std::string> text(std::size_t bytes)
{
    return std::make_shared<const std::string>(bytes, 'x');
}

constexpr std::size_t kMiB = 1024 * 1024;

TEST(SendBudget, CountsATextSharedByManyAnswersOnce)
{
    SendBudget budget(3 * kMiB);
    const auto state = text(2 * kMiB);
    const auto first = budget.take(state);
    const auto second = budget.take(state);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(budget.take(text(2 * kMiB))) << "the shared text was counted twice or not at all";
}

TEST(SendBudget, RefusesATextPastItsLimitUntilALargeOneIsLetGo)
{
    SendBudget budget(3 * kMiB);
    auto held = budget.take(text(2 * kMiB));
    EXPECT_FALSE(budget.take(text(2 * kMiB)));
    EXPECT_TRUE(budget.full());
    // Small answers get through, and letting them go makes no room.
    EXPECT_TRUE(budget.take(text(100)));
    EXPECT_TRUE(budget.full());
    held.reset();
    EXPECT_FALSE(budget.full());
    EXPECT_TRUE(budget.take(text(2 * kMiB)));
}

TEST(SendBudget, TakesATextLargerThanItsLimitWhenItHoldsNothing)
{
    SendBudget budget(kMiB);
    const auto held = budget.take(text(2 * kMiB));
    EXPECT_TRUE(held);
    EXPECT_FALSE(budget.take(text(2 * kMiB)));
}

}  // namespace

}  // namespace devhost
