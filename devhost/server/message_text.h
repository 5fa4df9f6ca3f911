#pragma once

#include <endstone/message.h>

#include <string>

namespace devhost {

/// The text a message shows; a translatable one as its key followed by its parameters.
std::string messageText(const endstone::Message &message);

}  // namespace devhost
