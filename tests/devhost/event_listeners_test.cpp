#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/event_listeners.h"

namespace devhost {

namespace {

using ::testing::ElementsAre;

HostEvent logLine(std::string text)
{
    return HostEvent{HostEvent::Kind::Log, "Server", std::move(text)};
}

TEST(EventListeners, TellsEveryListenerInTheOrderTheyWereAdded)
{
    EventListeners listeners;
    std::vector<std::string> heard;
    const auto first = listeners.add(
        [&](const HostOrSessionEvent &event) { heard.push_back("first " + std::get<HostEvent>(event).text); });
    const auto second = listeners.add(
        [&](const HostOrSessionEvent &event) { heard.push_back("second " + std::get<HostEvent>(event).text); });
    listeners.tell(logLine("one"));
    listeners.tell(logLine("two"));
    EXPECT_THAT(heard, ElementsAre("first one", "second one", "first two", "second two"));
}

TEST(EventListeners, AListenerWhoseSubscriptionEndedHearsNoMore)
{
    EventListeners listeners;
    std::vector<std::string> heard;
    const auto staying = listeners.add(
        [&](const HostOrSessionEvent &event) { heard.push_back("staying " + std::get<HostEvent>(event).text); });
    {
        const auto leaving = listeners.add(
            [&](const HostOrSessionEvent &event) { heard.push_back("leaving " + std::get<HostEvent>(event).text); });
        listeners.tell(logLine("before"));
    }
    listeners.tell(logLine("after"));
    // One added after a removal is told after those still there, and the removed one's place is not reused.
    const auto late = listeners.add(
        [&](const HostOrSessionEvent &event) { heard.push_back("late " + std::get<HostEvent>(event).text); });
    listeners.tell(logLine("last"));
    EXPECT_THAT(heard, ElementsAre("staying before", "leaving before", "staying after", "staying last", "late last"));
}

}  // namespace

}  // namespace devhost
