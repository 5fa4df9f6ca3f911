#pragma once

#include <string>
#include <vector>

namespace devhost {

/// A line on its way to the console, in parts: game text, whose "§" codes are drawn, and typed text (a name, a
/// value, a line), shown as it was typed, "§" and all, so that "§cRed" and "Red" look different. Game text
/// converts implicitly, so that parts join with +.
class ShownText {
public:
    struct Part {
        std::string text;
        bool typed;
    };

    ShownText(std::string gameText);  // NOLINT(google-explicit-constructor): game text is the common case
    ShownText(const char *gameText);  // NOLINT(google-explicit-constructor)
    static ShownText typed(std::string text);

    friend ShownText operator+(ShownText first, const ShownText &second);

    [[nodiscard]] const std::vector<Part> &parts() const;

private:
    ShownText() = default;

    std::vector<Part> parts_;
};

/// Typed text, shown as typed.
ShownText typed(std::string text);

}  // namespace devhost
