#pragma once

#include <endstone/form/modal_form.h>
#include <nlohmann/json.hpp>

#include "client/button_form.h"
#include "client/form_answer.h"

namespace devhost {

/// The modal form as the page draws it (type "modal"): its title, submit-button text and controls, each with its
/// kind, texts (with their "§" codes), what it offers and the value the prepared answer holds, and the answer text
/// a submit sends now.
nlohmann::json formJson(const endstone::ModalForm &form, const FormAnswer &answer);

/// An action or message form as the page draws it (type "action" or "message"): its title, text and elements in
/// order, each a button (with its number among the buttons and its icon) or a label, header or divider.
nlohmann::json formJson(const ButtonForm &form);

}  // namespace devhost
