#pragma once

#include <cstddef>
#include <string_view>

#include "form/form_layout.h"

/// Where the plugin's settings form puts each control, read from its layout and its built-in catalogue, so that a test
/// names a control by what it is.
[[nodiscard]] tavrin::FormLayout settingsLayout();

/// The index of the control for a rule, by the key the "gamerule" command takes ("keepinventory"), or of the
/// difficulty drop-down ("difficulty"). Throws std::invalid_argument for any other name.
[[nodiscard]] std::size_t settingsControl(std::string_view name);
