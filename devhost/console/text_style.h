#pragma once

#include <string>
#include <string_view>

/// Turns the game's "§" formatting codes into terminal colours and bold, or strips them for plain output.
/// As in Bedrock, a colour code keeps bold and italic on; only "§r" clears them.
class TextStyle {
public:
    explicit TextStyle(bool colour);

    /// The text with every code rendered (and a reset at the end when anything was set) or removed.
    [[nodiscard]] std::string render(std::string_view text) const;
    [[nodiscard]] bool colour() const;

private:
    bool colour_;
};

/// The text without any "§" code.
std::string stripCodes(std::string_view text);
