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
         [](HostSession &session, const PathParts &, const RequestBody &body) {
             session.join(body.text("name"), body.flag("operator"));
             return nlohmann::json::object();
         }},
        {"/api/players/{text}/run",
         {"line"},
         [](HostSession &session, const PathParts &path, const RequestBody &body) {
             return nlohmann::json{{"success", session.runAsPlayer(path[0], body.text("line"))}};
         }},
        {"/api/players/{text}/operator",
         {"operator"},
         [](HostSession &session, const PathParts &path, const RequestBody &body) {
             session.setOperator(path[0], body.flag("operator"));
             return nlohmann::json::object();
         }},
        {"/api/players/{text}/form/controls/{digits}",
         {"value"},
         [](HostSession &session, const PathParts &path, const RequestBody &body) {
             const auto shown = session.set(path[0], HostSession::controlIndex(path[1]), body.controlValue("value"));
             return nlohmann::json{{"shown", shown}, {"answer", session.answer(path[0]).text()}};
         }},
        {"/api/players/{text}/form/submit",
         {},
         [](HostSession &session, const PathParts &path, const RequestBody &) {
             const auto text = session.answer(path[0]).text();
             session.send(path[0], text);
             return nlohmann::json{{"answer", text}};
         }},
        {"/api/players/{text}/form/buttons/{digits}",
         {},
         [](HostSession &session, const PathParts &path, const RequestBody &) {
             session.press(path[0], HostSession::buttonIndex(path[1]));
             return nlohmann::json::object();
         }},
        {"/api/players/{text}/form/close",
         {},
         [](HostSession &session, const PathParts &path, const RequestBody &) {
             session.close(path[0]);
             return nlohmann::json::object();
         }},
        {"/api/reload",
         {},
         [](HostSession &session, const PathParts &, const RequestBody &) {
             session.reload();
             return nlohmann::json::object();
         }},
    };
    return all;
}

}  // namespace devhost
