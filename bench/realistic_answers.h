#pragma once

#include <endstone/form/modal_form.h>

#include <string>

namespace devhost {

/// Answers to the settings form as the client writes them, built with the dev host's client from the form.
struct RealisticAnswers {
    /// Every control left where the form put it.
    std::string unchanged;
    /// Difficulty normal, keepinventory on, spawnradius 10.
    std::string workedExample;
    /// The difficulty, every switch and every number moved off its starting value.
    std::string everyControlMoved;
    /// everyControlMoved cut short by its closing bracket: the parse fails at the very end.
    std::string malformed;
};

[[nodiscard]] RealisticAnswers realisticAnswers(const endstone::ModalForm &form);

}  // namespace devhost
