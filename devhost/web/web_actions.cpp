#include "web/web_actions.h"

#include <stdexcept>
#include <string>

#include "session/action_error.h"
#include "session/host_session.h"

namespace devhost {

const std::vector<WebAction> &webActions()
{
    static const std::vector<WebAction> all{
        {"/api/players",
         {"name", "operator"},
         [](HostSession &session, const std::smatch &, const RequestBody &body) {
             session.join(body.text("name"), body.flag("operator"));
             return nlohmann::json::object();
         }},
        {"/api/players/([^/]+)/run",
         {"line"},
         [](HostSession &session, const std::smatch &path, const RequestBody &body) {
             return nlohmann::json{{"success", session.runAsPlayer(path[1], body.text("line"))}};
         }},
        {"/api/players/([^/]+)/operator",
         {"operator"},
         [](HostSession &session, const std::smatch &path, const RequestBody &body) {
             session.setOperator(path[1], body.flag("operator"));
             return nlohmann::json::object();
         }},
        {"/api/players/([^/]+)/form/controls/([0-9]+)",
         {"value"},
         [](HostSession &session, const std::smatch &path, const RequestBody &body) {
             const auto shown = session.set(path[1], HostSession::controlIndex(path[2]), body.controlValue("value"));
             return nlohmann::json{{"shown", shown}, {"answer", session.answer(path[1]).text()}};
         }},
        {"/api/players/([^/]+)/form/submit",
         {},
         [](HostSession &session, const std::smatch &path, const RequestBody &) {
             const auto text = session.answer(path[1]).text();
             session.send(path[1], text);
             return nlohmann::json{{"answer", text}};
         }},
        {"/api/players/([^/]+)/form/buttons/([0-9]+)",
         {},
         [](HostSession &session, const std::smatch &path, const RequestBody &) {
             session.press(path[1], HostSession::buttonIndex(path[2]));
             return nlohmann::json::object();
         }},
        {"/api/players/([^/]+)/form/close",
         {},
         [](HostSession &session, const std::smatch &path, const RequestBody &) {
             session.close(path[1]);
             return nlohmann::json::object();
         }},
        {"/api/reload",
         {},
         [](HostSession &session, const std::smatch &, const RequestBody &) {
             session.reload();
             return nlohmann::json::object();
         }},
    };
    return all;
}

}  // namespace devhost
