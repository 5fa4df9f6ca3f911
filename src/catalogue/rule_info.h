#pragma once

#include <cstdint>
#include <string>

namespace tavrin {

/// A switch rule the form manages.
struct BoolRuleInfo {
    /// The name the "gamerule" command takes.
    std::string key;
    std::string title;
    std::string description;
    /// The game's own default for every rule but locatorbar, whose entry holds false where the game starts on true;
    /// reference only, the form never shows it and the plugin never reads it.
    bool defaultValue;
};

/// A numeric rule the form manages.
struct IntRuleInfo {
    /// The name the "gamerule" command takes.
    std::string key;
    std::string title;
    std::string description;
    /// The game's own default and the value the form starts on.
    std::int32_t defaultValue;
    /// Smallest accepted value, inclusive.
    std::int32_t minValue;
    /// Largest accepted value, inclusive.
    std::int32_t maxValue;
    /// A slider when true, a text input naming the range when false.
    bool useSlider;
};

}  // namespace tavrin
