#include "web/send_budget.h"

#include <utility>

namespace devhost {

namespace {

/// Answers this small are always sent: a refusal must get through however full the budget is, and their count is
/// bounded by the connections.
constexpr std::size_t kAlwaysSent = 64 * 1024;

}  // namespace

SendBudget::Held::Held(SendBudget &budget, std::shared_ptr<const std::string> text)
    : budget_(budget), text_(std::move(text))
{
}

SendBudget::Held::~Held()
{
    budget_.release(text_.get());
}

const std::string &SendBudget::Held::text() const
{
    return *text_;
}

SendBudget::SendBudget(std::size_t limit) : limit_(limit) {}

std::unique_ptr<SendBudget::Held> SendBudget::take(std::shared_ptr<const std::string> text)
{
    const auto found = holders_.find(text.get());
    if (found != holders_.end()) {
        ++found->second;
    }
    else if (held_ == 0 || text->size() <= kAlwaysSent || held_ + text->size() <= limit_) {
        holders_.emplace(text.get(), 1);
        held_ += text->size();
    }
    else {
        refusing_ = true;
        return nullptr;
    }
    return std::make_unique<Held>(*this, std::move(text));
}

bool SendBudget::full() const
{
    return refusing_;
}

HttpAnswer SendBudget::refusal()
{
    return devhost::refusal(503, "the dev host holds as much as it may for its clients to take; try again shortly");
}

void SendBudget::release(const std::string *text)
{
    const auto found = holders_.find(text);
    if (--found->second == 0) {
        // Room for a text that was not taken, unless it is only a small one that was let go of.
        refusing_ = refusing_ && text->size() <= kAlwaysSent;
        held_ -= text->size();
        holders_.erase(found);
    }
}

}  // namespace devhost
