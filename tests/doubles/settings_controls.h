#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "form/form_layout.h"

/// Where the plugin's settings form puts each control, read from its layout and its built-in catalogue, so that a test
/// names a control by what it is.
[[nodiscard]] tavrin::FormLayout settingsLayout();

/// The index of the control for a rule, by the key the "gamerule" command takes ("keepinventory"), or of the
/// difficulty drop-down ("difficulty"). Throws std::invalid_argument for any other name.
[[nodiscard]] std::size_t settingsControl(std::string_view name);

/// The answer a client sends to the settings form as the plugin first shows it, with these controls, named as
/// settingsControl names them, moved to these values as a player enters them (devhost::FormAnswer::set).
[[nodiscard]] std::string settingsAnswer(std::initializer_list<std::pair<std::string_view, std::string>> moves);

/// The worked example's answer: difficulty normal, keepinventory on, spawnradius from 5 to 10.
[[nodiscard]] std::string workedExampleAnswer();
