#include "web/send_budget.h"

#include <utility>

namespace devhost {

namespace {

/// Answers this small are always sent, never counted nor given up: a refusal must get through however full the
/// budget is, and their count is bounded by the connections.
constexpr std::size_t kAlwaysSent = 64 * 1024;

}  // namespace

SendBudget::Held::Held(SendBudget &budget, std::shared_ptr<const std::string> text, std::function<void()> giveUp)
    : budget_(budget), text_(std::move(text)), giveUp_(std::move(giveUp))
{
}

SendBudget::Held::~Held()
{
    if (entry_) {
        budget_.stopCounting(*this);
    }
}

const std::string &SendBudget::Held::text() const
{
    return *text_;
}

SendBudget::SendBudget(std::size_t limit) : limit_(limit) {}

std::unique_ptr<SendBudget::Held> SendBudget::take(std::shared_ptr<const std::string> text,
                                                   std::function<void()> giveUp)
{
    const bool small = text->size() <= kAlwaysSent;
    while (!small && !fits(*text) && giveUpOldest()) {
    }
    auto held = std::make_unique<Held>(*this, std::move(text), std::move(giveUp));
    if (small) {
        return held;
    }
    const auto [counted, added] = holders_.try_emplace(held->text_.get(), 0);
    ++counted->second;
    if (added) {
        held_ += held->text_->size();
    }
    held->entry_ = answers_.insert(answers_.end(), held.get());
    return held;
}

bool SendBudget::fits(const std::string &text) const
{
    return held_ == 0 || holders_.contains(&text) || held_ + text.size() <= limit_;
}

bool SendBudget::giveUpOldest()
{
    if (answers_.empty()) {
        return false;
    }
    auto *oldest = answers_.front();
    stopCounting(*oldest);
    // Last: it may end the answer, and the Held with it.
    oldest->giveUp_();
    return true;
}

void SendBudget::stopCounting(Held &held)
{
    answers_.erase(*held.entry_);
    held.entry_.reset();
    const auto found = holders_.find(held.text_.get());
    if (--found->second == 0) {
        held_ -= held.text_->size();
        holders_.erase(found);
    }
}

}  // namespace devhost
