#pragma once

#include <string>
#include <vector>

/// What one submission changed and how much of it failed.
struct ChangeReport {
    /// Empty unless the difficulty command succeeded.
    std::string difficultyName;
    /// One line for each rule whose command succeeded, in the order the commands ran.
    std::vector<std::string> changeLines;
    /// Commands that failed plus values rejected before any command.
    int failureCount = 0;

    [[nodiscard]] bool empty() const;
    /// The chat message: a heading, the changes, then either the failure count or the success line.
    [[nodiscard]] std::string render() const;
};
