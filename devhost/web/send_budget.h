#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace devhost {

/// The bytes of the answers waiting to be sent to the page's clients, bounded across all of them: a text that
/// several answers send (the state at a version) counts once. A client that does not read holds its answer's text
/// until its deadline; a new text that would take the budget past its limit is taken all the same, and the answers
/// held longest are given up for it, so such clients can neither make the dev host hold more nor keep anyone else
/// from an answer. On the page's network thread.
class SendBudget {
public:
    /// A text taken for an answer, counted until it is let go of or given up.
    class Held {
    public:
        Held(SendBudget &budget, std::shared_ptr<const std::string> text, std::function<void()> giveUp);
        ~Held();
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;

        [[nodiscard]] const std::string &text() const;

    private:
        friend class SendBudget;

        SendBudget &budget_;
        std::shared_ptr<const std::string> text_;
        std::function<void()> giveUp_;
        /// Its place among the answers counted, oldest first, while it is counted: a small one never is.
        std::optional<std::list<Held *>::iterator> entry_;
    };

    explicit SendBudget(std::size_t limit);

    /// The text taken for one more answer. When it would take the budget past its limit, the answers held longest
    /// are given up until it fits: each stops counting, and its `giveUp` is called, which ends its connection. A
    /// text already held and a small one (an error, an action's answer) take no room from others.
    std::unique_ptr<Held> take(std::shared_ptr<const std::string> text, std::function<void()> giveUp);

private:
    [[nodiscard]] bool fits(const std::string &text) const;
    /// Gives up the answer counted longest; false when there is none.
    bool giveUpOldest();
    void stopCounting(Held &held);

    std::size_t limit_;
    std::size_t held_ = 0;
    /// How many answers hold each text.
    std::map<const std::string *, std::size_t> holders_;
    /// The answers counted, oldest first.
    std::list<Held *> answers_;
};

}  // namespace devhost
