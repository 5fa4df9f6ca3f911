#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavrin::detail {

/// What one submission changed and how much of it failed, gathered as the commands run.
class ChangeReport {
public:
    /// The difficulty command succeeded.
    void setDifficulty(std::string_view name);
    /// A rule's command succeeded; the pieces make its change line.
    void addChange(std::initializer_list<std::string_view> pieces);
    /// A command failed, or a value was rejected before any command.
    void addFailure();

    [[nodiscard]] bool empty() const;
    /// The chat message: a heading, the changes, then either the failure count or the success line.
    [[nodiscard]] std::string render() const;

private:
    std::string difficultyName_;
    /// The change lines in the order the commands ran, each ending in a newline.
    std::string changeLines_;
    int changeCount_ = 0;
    int failureCount_ = 0;
};

}  // namespace tavrin::detail
