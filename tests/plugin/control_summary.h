#pragma once

#include <endstone/form/modal_form.h>

#include <string>
#include <vector>

namespace devhost {

/// One line per control, with its kind and every field it carries, so two forms compare as text.
std::vector<std::string> summarize(const endstone::ModalForm &form);

}  // namespace devhost
