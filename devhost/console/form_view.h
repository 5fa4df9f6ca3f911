#pragma once

#include <endstone/form/modal_form.h>

#include <string>

#include "client/button_form.h"
#include "client/form_answer.h"

namespace devhost {

/// The modal form as the player sees it, one control after the other: its index, kind, label, what it offers and
/// the value the answer being prepared holds. The text keeps the form's "§" codes.
std::string formView(const std::string &player, const endstone::ModalForm &form, const FormAnswer &answer);

/// An action or message form as the player sees it: its text, then its buttons with their numbers, among the
/// texts between them. The text keeps the form's "§" codes.
std::string formView(const std::string &player, const ButtonForm &form);

}  // namespace devhost
