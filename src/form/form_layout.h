#pragma once

#include <cstddef>

namespace tavrin {

/// Where each control sits in the settings form, which is where its element sits in the answer: the hint, the
/// difficulty drop-down, the switch rules' heading, one step slider per switch rule, the numeric rules' heading,
/// one control per numeric rule, the closing line. The form is built by it and its answer read by it.
struct FormLayout {
    std::size_t switchRules = 0;
    std::size_t numericRules = 0;

    static constexpr std::size_t kHint = 0;
    static constexpr std::size_t kDifficulty = 1;
    static constexpr std::size_t kSwitchHeading = 2;

    [[nodiscard]] static constexpr std::size_t switchRule(std::size_t index)
    {
        return kSwitchHeading + 1 + index;
    }
    [[nodiscard]] constexpr std::size_t numericHeading() const
    {
        return switchRule(switchRules);
    }
    [[nodiscard]] constexpr std::size_t numericRule(std::size_t index) const
    {
        return numericHeading() + 1 + index;
    }
    [[nodiscard]] constexpr std::size_t closingLine() const
    {
        return numericRule(numericRules);
    }
    /// How many controls the form holds.
    [[nodiscard]] constexpr std::size_t controlCount() const
    {
        return closingLine() + 1;
    }
};

}  // namespace tavrin
