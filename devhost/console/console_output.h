#pragma once

#include <functional>
#include <mutex>
#include <ostream>
#include <string>

namespace devhost {

/// Where the console's text goes. While the line editor waits for a person to type, text told from another thread
/// (the page acting on the host) is held and the editor's own thread writes it above the line being typed and then
/// redraws that line; otherwise text is written at once. Once a write fails (a closed pipe, a full disk), what
/// follows is dropped, or written to another stream when told so.
class ConsoleOutput {
public:
    explicit ConsoleOutput(std::ostream &out);
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput &) = delete;
    ConsoleOutput &operator=(const ConsoleOutput &) = delete;

    /// Writes the text, or holds it while a line is being edited.
    void write(const std::string &text);

    /// From now on text is held; the editor is woken through wakeDescriptor() (-1 where there is none).
    void startHolding();
    /// Writes what is held, if anything, calling before() first; holding goes on.
    template <class Before> void writeHeld(Before before)
    {
        const std::lock_guard<std::mutex> held(mutex_);
        drainWakes();
        if (!held_.empty()) {
            before();
            put(held_);
            held_.clear();
        }
    }
    /// Writes what is held and writes at once again.
    void stopHolding();
    [[nodiscard]] int wakeDescriptor() const;

    /// The error number of the write that failed, 0 while every write has worked.
    [[nodiscard]] int failure();
    /// Called once, on the thread whose write failed, when the first one fails; at once if one has.
    void whenFailing(std::function<void()> react);
    /// From now on, once a write has failed or when one fails, says so on `instead`, once, and writes there the text
    /// whose write failed and what follows, so that the end of the session is still seen.
    void divertAfterFailure(std::ostream &instead);

private:
    void drainWakes();
    /// Writes the text at once, the lock held.
    void put(const std::string &text);
    /// Says on the other stream that standard output failed, and writes there the text that was not written.
    void sayFailed();

    std::ostream &out_;
    std::mutex mutex_;
    bool holding_ = false;
    std::string held_;
    /// A pipe that wakes the editor's thread when text is held: read end, write end.
    int wake_[2] = {-1, -1};
    int failure_ = 0;
    /// The text whose write failed, until it is written on the other stream.
    std::string unwritten_;
    std::function<void()> whenFailing_;
    std::ostream *instead_ = nullptr;
};

}  // namespace devhost
