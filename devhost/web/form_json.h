#pragma once

#include <endstone/form/modal_form.h>
#include <nlohmann/json.hpp>

#include "client/form_answer.h"

namespace devhost {

/// The modal form as the page draws it: its title, submit-button text and controls, each with its kind, texts
/// (with their "§" codes), what it offers and the value the prepared answer holds, and the answer text a submit
/// sends now.
nlohmann::json formJson(const endstone::ModalForm &form, const FormAnswer &answer);

}  // namespace devhost
