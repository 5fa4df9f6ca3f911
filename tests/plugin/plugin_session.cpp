#include "plugin_session.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/form_answer.h"

namespace devhost {

PluginSession::PluginSession() : host(TAVRIN_PLUGIN_PATH), steve(host.server().join("Steve", true)) {}

const endstone::ModalForm &PluginSession::openForm()
{
    static_cast<void>(host.server().dispatchCommand(steve, "/tavrin"));
    const auto *form = steve.openForm();
    if (form == nullptr || !std::holds_alternative<endstone::ModalForm>(*form)) {
        throw std::logic_error("/tavrin sent Steve no modal form");
    }
    return std::get<endstone::ModalForm>(*form);
}

nlohmann::json PluginSession::unchangedAnswer()
{
    return nlohmann::json::parse(FormAnswer(openForm()).text());
}

std::vector<std::string> PluginSession::submit(const std::string &answer)
{
    const auto before = host.server().dispatched().size();
    steve.submitForm(nlohmann::json::parse(answer));
    std::vector<std::string> commands;
    const auto &dispatched = host.server().dispatched();
    for (auto i = before; i < dispatched.size(); ++i) {
        EXPECT_EQ(dispatched[i].sender, "Server") << dispatched[i].commandLine;
        commands.push_back(dispatched[i].commandLine);
    }
    return commands;
}

std::string PluginSession::lastMessage() const
{
    return steve.chat().empty() ? "" : steve.chat().back().text;
}

}  // namespace devhost
