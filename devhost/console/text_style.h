#pragma once

#include <string>
#include <string_view>

#include "console/shown_text.h"

namespace devhost {

/// Turns the game's "§" formatting codes into terminal colours and bold, or strips them for plain output.
/// As in Bedrock, a colour code keeps bold and italic on; only "§r" clears them.
class TextStyle {
public:
    explicit TextStyle(bool colour);

    /// The text with every code rendered (and a reset at the end when anything was set) or removed, its typed
    /// parts as typed; control characters are escaped everywhere (game text keeps its newlines).
    [[nodiscard]] std::string render(const ShownText &text) const;

private:
    bool colour_;
};

/// The text without any "§" code.
std::string stripCodes(std::string_view text);

}  // namespace devhost
