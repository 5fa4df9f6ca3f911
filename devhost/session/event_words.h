#pragma once

#include <string>
#include <vector>

#include "session/session_event.h"

namespace devhost {

/// An event in words, with "§" codes for their colours: the lead that says who or what it concerns ("to Steve: ",
/// "[Server] "), empty when the text says it, and the text. Every front end words events from these and lays them
/// out its own way.
struct EventWords {
    /// A piece of the text: the game's words, or what a person typed (a player's name, an answer), which a front
    /// end may show as it was typed.
    struct Part {
        std::string text;
        bool typed = false;
    };
    std::string lead;
    std::vector<Part> text;

    /// The text's pieces one after the other, all read as the game's words.
    [[nodiscard]] std::string joined() const;
};

EventWords eventWords(const HostOrSessionEvent &event);

}  // namespace devhost
