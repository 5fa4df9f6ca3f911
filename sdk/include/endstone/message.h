#pragma once

#include <string>
#include <variant>

#include "endstone/lang/translatable.h"

namespace endstone {

/// Either plain text or a translatable text.
using Message = std::variant<std::string, Translatable>;

}  // namespace endstone
