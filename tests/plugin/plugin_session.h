#pragma once

#include <endstone/form/modal_form.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "loader/server_with_plugin.h"

namespace devhost {

/// The built plugin loaded in the dev host, with an operator "Steve" joined.
class PluginSession {
public:
    PluginSession();

    ServerWithPlugin host;
    HostPlayer &steve;

    /// Steve runs "/tavrin" and the form he received.
    const endstone::ModalForm &openForm();
    /// The answer the client sends for the open form left as shown.
    nlohmann::json unchangedAnswer();
    /// Steve's client sends this answer text, JSON, to the open form; the command lines the console ran for it.
    std::vector<std::string> submit(const std::string &answer);
    /// The last message Steve received.
    [[nodiscard]] std::string lastMessage() const;
};

}  // namespace devhost
