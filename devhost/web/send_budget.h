#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "web/page_routes.h"

namespace devhost {

/// The bytes of the answers waiting to be sent to the page's clients, bounded across all of them: a text that
/// several answers send (the state at a version) counts once. A client that does not read holds its answer's text
/// until its deadline; beyond the budget a new text is not taken, so such clients cannot make the dev host hold
/// more. On the page's network thread, but for full(), which the thread that makes the texts asks too.
class SendBudget {
public:
    /// A text taken for an answer, counted until it is let go of.
    class Held {
    public:
        Held(SendBudget &budget, std::shared_ptr<const std::string> text);
        ~Held();
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;

        [[nodiscard]] const std::string &text() const;

    private:
        SendBudget &budget_;
        std::shared_ptr<const std::string> text_;
    };

    explicit SendBudget(std::size_t limit);

    /// The text taken for one more answer, or nothing when it would take the budget past its limit. A text already
    /// held, a small one (an error, an action's answer) and any text while nothing else is held are always taken.
    std::unique_ptr<Held> take(std::shared_ptr<const std::string> text);
    /// A text was not taken, and nothing has been let go of since: a new one is not worth making.
    [[nodiscard]] bool full() const;
    /// The answer to a client whose text the budget does not take.
    static HttpAnswer refusal();

private:
    void release(const std::string *text);

    std::size_t limit_;
    std::size_t held_ = 0;
    /// A text was not taken, and none has been let go of since.
    std::atomic<bool> refusing_ = false;
    /// How many answers hold each text.
    std::map<const std::string *, std::size_t> holders_;
};

}  // namespace devhost
