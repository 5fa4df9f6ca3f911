#pragma once

#include <array>

namespace tavrin::detail {

/// A difficulty the form offers: its name in the report, and in English beside it in the drop-down.
struct Difficulty {
    const char *name;
    const char *english;
};

/// Indexed by the "difficulty" command's argument; the drop-down offers them after its prompt, from position 1.
inline constexpr std::array<Difficulty, 4> kDifficulties{{
    {"和平", "Peaceful"},
    {"简单", "Easy"},
    {"普通", "Normal"},
    {"困难", "Hard"},
}};

}  // namespace tavrin::detail
