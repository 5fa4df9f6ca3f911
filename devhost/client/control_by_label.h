#pragma once

#include <endstone/form/modal_form.h>

#include <cstddef>
#include <string_view>

namespace devhost {

/// The index of the one control of the form that takes a value (no label, header or divider) whose label, drawn
/// without its "§" codes, contains words. Throws std::invalid_argument when none or more than one does, the message
/// saying which and naming a few candidates by index and first line.
[[nodiscard]] std::size_t controlByLabel(const endstone::ModalForm &form, std::string_view words);

}  // namespace devhost
