#pragma once

#include <mutex>
#include <ostream>
#include <string>

/// Where the console's text goes. While the line editor waits for a person to type, text told from another thread
/// (the page acting on the host) is held and the editor's own thread writes it above the line being typed and then
/// redraws that line; otherwise text is written at once.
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
            out_ << held_ << std::flush;
            held_.clear();
        }
    }
    /// Writes what is held and writes at once again.
    void stopHolding();
    [[nodiscard]] int wakeDescriptor() const;

private:
    void drainWakes();

    std::ostream &out_;
    std::mutex mutex_;
    bool holding_ = false;
    std::string held_;
    /// A pipe that wakes the editor's thread when text is held: read end, write end.
    int wake_[2] = {-1, -1};
};
