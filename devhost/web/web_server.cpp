#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "loader/load_error.h"
#include "session/action_error.h"
#include "session/host_session.h"
#include "session/host_turns.h"
#include "web/page_files.h"
#include "web/request_body.h"
#include "web/request_error.h"
#include "web/web_actions.h"
#include "web/web_address.h"
#include "web/web_page.h"
#include "web/web_state.h"

namespace {

/// Far more than any answer text or command line a person sends.
constexpr std::size_t kMaxBody = 64 * 1024;
/// How long a watching page waits for a change before it asks again.
constexpr std::chrono::seconds kWatchLimit{20};
constexpr const char *kJson = "application/json";

int statusFor(ActionError::Problem problem)
{
    switch (problem) {
    case ActionError::Problem::NoSuchPlayer:
        return 404;
    case ActionError::Problem::NoFormOpen:
    case ActionError::Problem::AlreadyHere:
        return 409;
    case ActionError::Problem::BadValue:
        return 400;
    }
    return 400;
}

void answer(httplib::Response &response, int status, const nlohmann::json &body)
{
    response.status = status;
    // Names in a request's path can hold any bytes; they must not keep the answer from being written.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJson);
    response.set_header("Cache-Control", "no-store");
}

void refuse(httplib::Response &response, int status, const std::string &message)
{
    answer(response, status, {{"error", message}});
}

/// Runs a handler and turns what it refuses into a 4xx answer, and a plugin file that cannot be loaded again into a
/// 500 answer that says why.
template <class Handler> httplib::Server::Handler guarded(Handler handler)
{
    return [handler](const httplib::Request &request, httplib::Response &response) {
        try {
            handler(request, response);
        }
        catch (const RequestError &error) {
            refuse(response, error.status(), error.what());
        }
        catch (const ActionError &error) {
            refuse(response, statusFor(error.problem()), error.what());
        }
        catch (const LoadError &error) {
            refuse(response, 500, error.what());
        }
    };
}

/// The whole number given as the query's parameter `name`, or nothing when it is not given.
std::optional<std::uint64_t> numberParam(const httplib::Request &request, const std::string &name,
                                         const std::string &what)
{
    if (!request.has_param(name)) {
        return std::nullopt;
    }
    const auto text = request.get_param_value(name);
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
        throw RequestError(400, name + " must be " + what + ", not '" + text + "'");
    }
    return std::stoull(text);
}

std::uint64_t seenVersion(const httplib::Request &request)
{
    return numberParam(request, "since", "a version number").value_or(0);
}

/// A page elsewhere in the same browser may post to this one; only a JSON body, which such a page cannot send
/// without asking first, is taken.
void requireJson(const httplib::Request &request)
{
    const auto type = request.get_header_value("Content-Type");
    if (type.rfind(kJson, 0) != 0) {
        throw RequestError(415, "an action's body must be JSON (Content-Type: application/json), not '" + type + "'");
    }
}

/// The Host a browser names; on the loopback address anything else is another site's name for it.
bool namesThisMachine(const std::string &host)
{
    const auto name =
        host.substr(0, host.rfind(':') == std::string::npos || host.back() == ']' ? host.size() : host.rfind(':'));
    return name == "localhost" || name == "[::1]" || name.rfind("127.", 0) == 0;
}

class HttpPage : public WebPage {
public:
    HttpPage(HostSession &session, HostTurns &turns, WebAddress address);
    ~HttpPage() override;
    HttpPage(const HttpPage &) = delete;
    HttpPage &operator=(const HttpPage &) = delete;

    [[nodiscard]] std::string url() const override;

private:
    void route(const std::string &method, const std::string &pattern);
    void servePage();
    void serveState();
    void serveActions();
    void answerErrors(const httplib::Request &request, httplib::Response &response) const;

    HostSession &session_;
    HostTurns &turns_;
    WebAddress address_;
    httplib::Server server_;
    /// Every path served, with its method, to tell a wrong method from an unknown path.
    std::vector<std::pair<std::string, std::regex>> routes_;
    int port_ = -1;
    std::thread thread_;
};

HttpPage::HttpPage(HostSession &session, HostTurns &turns, WebAddress address)
    : session_(session), turns_(turns), address_(std::move(address))
{
    server_.set_payload_max_length(kMaxBody);
    server_.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (address_.loopback() && !namesThisMachine(request.get_header_value("Host"))) {
            refuse(response, 403, "this page answers only at " + url());
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    servePage();
    serveState();
    serveActions();
    server_.set_error_handler(
        [this](const httplib::Request &request, httplib::Response &response) { answerErrors(request, response); });

    port_ = address_.port == 0 ? server_.bind_to_any_port(address_.host)
                               : (server_.bind_to_port(address_.host, address_.port) ? address_.port : -1);
    if (port_ < 0) {
        throw WebError("cannot listen on " + address_.url(address_.port));
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

HttpPage::~HttpPage()
{
    turns_.stopWatching();
    server_.stop();
    thread_.join();
}

std::string HttpPage::url() const
{
    return address_.url(port_);
}

void HttpPage::route(const std::string &method, const std::string &pattern)
{
    routes_.emplace_back(method, std::regex(pattern));
}

void HttpPage::servePage()
{
    for (const auto &file : pageFiles()) {
        const std::string path(file.path);
        route("GET", path);
        server_.Get(path, [&file](const httplib::Request &, httplib::Response &response) {
            response.set_content(file.content.data(), file.content.size(), std::string(file.contentType).c_str());
        });
    }
}

void HttpPage::serveState()
{
    route("GET", "/api/state");
    server_.Get("/api/state", guarded([this](const httplib::Request &request, httplib::Response &response) {
                    const auto eventsSeen = numberParam(request, "events", "a number of events");
                    const auto state =
                        turns_.watch(seenVersion(request), kWatchLimit, [this, &eventsSeen](std::uint64_t version) {
                            return webState(session_, version, eventsSeen);
                        });
                    answer(response, 200, state);
                }));
}

void HttpPage::serveActions()
{
    for (const auto &action : webActions()) {
        const std::string pattern(action.pattern);
        route("POST", pattern);
        server_.Post(pattern, guarded([this, &action](const httplib::Request &request, httplib::Response &response) {
                         requireJson(request);
                         const RequestBody body(request.body);
                         const std::lock_guard<HostTurns> turn(turns_);
                         answer(response, 200, action.carryOut(session_, request.matches, body));
                     }));
    }
}

void HttpPage::answerErrors(const httplib::Request &request, httplib::Response &response) const
{
    if (!response.body.empty()) {
        return;
    }
    std::string allowed;
    for (const auto &[method, pattern] : routes_) {
        if (std::regex_match(request.path, pattern)) {
            allowed = method;
        }
    }
    if (!allowed.empty() && allowed != request.method) {
        response.set_header("Allow", allowed);
        refuse(response, 405, request.path + " takes " + allowed + ", not " + request.method);
    }
    else if (response.status == 404) {
        refuse(response, 404,
               "this server has no " + request.path + ": it serves its page at / and its API under /api");
    }
    else if (response.status == 413) {
        refuse(response, 413, "the body is larger than " + std::to_string(kMaxBody) + " bytes");
    }
    else {
        const auto method = request.method.empty() ? std::string() : " (method " + request.method + ")";
        refuse(response, response.status, "this server cannot read the request" + method);
    }
}

}  // namespace

std::unique_ptr<WebPage> serveWebPage(HostSession &session, HostTurns &turns, const std::string &address,
                                      std::ostream &out)
{
    WebAddress where;
    try {
        where = WebAddress::parse(address);
    }
    catch (const std::invalid_argument &error) {
        throw WebError(std::string("--web ") + address + ": " + error.what());
    }
    auto page = std::make_unique<HttpPage>(session, turns, where);
    out << "web page: " << page->url() << " (open it in a browser; it follows this session live)\n";
    if (!where.loopback()) {
        out << "warning: the web page listens on " << where.host
            << ", not only on this machine: anyone who can reach that address can drive this simulated server, "
               "run commands as its players, answer their forms and reload the plugin\n";
    }
    out << std::flush;
    return page;
}
