#include <httplib.h>
#include <strings.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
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
/// Each connection holds a worker, so there are enough for a few pages, their waiting polls and some slow clients.
constexpr std::size_t kWorkers = 32;
/// Polls that may wait for a change at once; the rest are answered at once, so that actions always find a worker.
constexpr int kWaitingPolls = 8;
/// How long a client may leave the page waiting for the next bytes of a request, or for it to take an answer.
constexpr int kStallSeconds = 2;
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
template <class Handler> auto guarded(Handler handler)
{
    return [handler](const httplib::Request &request, httplib::Response &response, const auto &...reader) {
        try {
            handler(request, response, reader...);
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

/// A page elsewhere in the same browser may post to this one; a body is taken only as JSON, which such a page
/// cannot send without asking first.
void requireJson(const httplib::Request &request)
{
    const auto type = request.get_header_value("Content-Type");
    if (type.rfind(kJson, 0) != 0) {
        throw RequestError(415, "an action's body must be JSON (Content-Type: application/json), not '" + type + "'");
    }
}

/// Without a length or chunks a request has no body; httplib would wait for the connection to end instead.
bool hasBody(const httplib::Request &request)
{
    return request.has_header("Content-Length") || request.has_header("Transfer-Encoding");
}

/// The request's body, read only as far as the limit. httplib refuses a longer Content-Length by itself (with 413
/// in the answer's status) and does not look at the length of chunked bodies.
std::string readBody(const httplib::Request &request, const httplib::Response &response,
                     const httplib::ContentReader &reader)
{
    if (!hasBody(request)) {
        return {};
    }
    const auto encoding = request.get_header_value("Transfer-Encoding");
    if (!encoding.empty() && strcasecmp(encoding.c_str(), "chunked") != 0) {
        throw RequestError(501, "this server reads bodies sent whole or chunked, not '" + encoding + "'");
    }
    std::string body;
    bool tooLarge = false;
    const bool read = reader([&](const char *data, std::size_t length) {
        tooLarge = body.size() + length > kMaxBody;
        if (!tooLarge) {
            body.append(data, length);
        }
        return !tooLarge;
    });
    if (tooLarge || response.status == 413) {
        throw RequestError(413, "the body is larger than " + std::to_string(kMaxBody) + " bytes");
    }
    if (!read) {
        throw RequestError(400, "the body could not be read in full");
    }
    return body;
}

/// The server socket's own address, which only a subclass can reach.
class PageServer : public httplib::Server {
public:
    [[nodiscard]] BoundAddress bound() const
    {
        sockaddr_storage address{};
        socklen_t length = sizeof(address);
        getsockname(svr_sock_, reinterpret_cast<sockaddr *>(&address), &length);
        return BoundAddress::of(reinterpret_cast<const sockaddr &>(address));
    }
};

/// One of the few places where a poll may wait for a change, taken for as long as it lives, if one is free.
class WaitingPoll {
public:
    explicit WaitingPoll(std::atomic<int> &waiting) : waiting_(waiting), taken_(++waiting_ <= kWaitingPolls)
    {
        if (!taken_) {
            --waiting_;
        }
    }
    ~WaitingPoll()
    {
        if (taken_) {
            --waiting_;
        }
    }
    WaitingPoll(const WaitingPoll &) = delete;
    WaitingPoll &operator=(const WaitingPoll &) = delete;

    [[nodiscard]] std::chrono::milliseconds limit() const
    {
        return taken_ ? kWatchLimit : std::chrono::milliseconds(0);
    }

private:
    std::atomic<int> &waiting_;
    bool taken_;
};

class HttpPage : public WebPage {
public:
    HttpPage(HostSession &session, HostTurns &turns, WebAddress address);
    ~HttpPage() override;
    HttpPage(const HttpPage &) = delete;
    HttpPage &operator=(const HttpPage &) = delete;

    [[nodiscard]] std::string url() const override;
    /// Whether only this machine can reach the page.
    [[nodiscard]] bool loopback() const;

private:
    /// A path served, with its method, and the action it carries out when it is one.
    struct Route {
        std::string method;
        std::regex pattern;
        const WebAction *action = nullptr;
    };

    void listen();
    [[nodiscard]] bool fromThisPage(const httplib::Request &request) const;
    void servePage();
    void serveState();
    void serveRequestsWithBodies();
    void carryOut(const httplib::Request &request, httplib::Response &response, const httplib::ContentReader &reader);
    [[nodiscard]] std::string methodFor(const std::string &path) const;
    void refuseMethodOrPath(const httplib::Request &request, httplib::Response &response) const;
    void answerErrors(const httplib::Request &request, httplib::Response &response) const;

    HostSession &session_;
    HostTurns &turns_;
    WebAddress address_;
    PageServer server_;
    std::vector<Route> routes_;
    int port_ = -1;
    BoundAddress bound_;
    /// The Host headers a browser sends for this page, and the Origin headers of its scripts' requests.
    std::set<std::string> hosts_;
    std::set<std::string> origins_;
    std::atomic<int> waitingPolls_{0};
    std::atomic<bool> listenEnded_{false};
    std::thread thread_;
};

HttpPage::HttpPage(HostSession &session, HostTurns &turns, WebAddress address)
    : session_(session), turns_(turns), address_(std::move(address))
{
    server_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server_.set_read_timeout(kStallSeconds);
    server_.set_write_timeout(kStallSeconds);
    server_.set_keep_alive_timeout(kStallSeconds);
    // One request a connection: what is left of a body refused part way would be read as the next request, and
    // httplib cannot be told to close just that connection.
    server_.set_keep_alive_max_count(1);
    server_.set_payload_max_length(kMaxBody);
    server_.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (!fromThisPage(request)) {
            refuse(response, 403, "this page answers only at " + url() + " and to its own scripts");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    servePage();
    serveState();
    serveRequestsWithBodies();
    server_.set_error_handler(
        [this](const httplib::Request &request, httplib::Response &response) { answerErrors(request, response); });
    listen();
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        listenEnded_ = true;
    });
}

HttpPage::~HttpPage()
{
    turns_.stopWatching();
    // stop() does nothing until the listening thread has marked the server running, which a short session can
    // end before.
    while (!server_.is_running() && !listenEnded_) {
        std::this_thread::yield();
    }
    server_.stop();
    thread_.join();
}

void HttpPage::listen()
{
    // httplib's own socket options add SO_REUSEPORT, with which a second dev host would share the port.
    server_.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    errno = 0;
    port_ = address_.port == 0 ? server_.bind_to_any_port(address_.host)
                               : (server_.bind_to_port(address_.host, address_.port) ? address_.port : -1);
    if (port_ < 0) {
        const auto why = errno == EADDRINUSE ? ": the port is in use, perhaps by another dev host" : "";
        throw WebError("cannot listen on " + address_.url(address_.port) + why);
    }
    bound_ = server_.bound();
    hosts_ = pageHosts(address_, bound_, port_);
    for (const auto &host : hosts_) {
        origins_.insert("http://" + host);
    }
}

std::string HttpPage::url() const
{
    return address_.url(port_);
}

bool HttpPage::loopback() const
{
    return bound_.loopback;
}

/// The page's own name for the server, and no other site's script: another name is DNS rebinding, and a page
/// elsewhere in the browser says where it is from.
bool HttpPage::fromThisPage(const httplib::Request &request) const
{
    const bool named = namesPage(hosts_, request.get_header_value("Host"));
    return named && (!request.has_header("Origin") || origins_.count(request.get_header_value("Origin")) > 0);
}

void HttpPage::servePage()
{
    for (const auto &file : pageFiles()) {
        const std::string path(file.path);
        routes_.push_back({"GET", std::regex(path)});
        server_.Get(path, [&file](const httplib::Request &, httplib::Response &response) {
            response.set_content(file.content.data(), file.content.size(), std::string(file.contentType).c_str());
        });
    }
}

void HttpPage::serveState()
{
    routes_.push_back({"GET", std::regex("/api/state")});
    server_.Get("/api/state", guarded([this](const httplib::Request &request, httplib::Response &response) {
                    const auto seen = seenVersion(request);
                    const auto eventsSeen = numberParam(request, "events", "a number of events");
                    const WaitingPoll poll(waitingPolls_);
                    const auto state = turns_.watch(seen, poll.limit(), [this, &eventsSeen](std::uint64_t version) {
                        return webState(session_, version, eventsSeen);
                    });
                    answer(response, 200, state);
                }));
}

/// Every method that may carry a body is read here, by the page's own limit, so that httplib never waits for a
/// body that was not sent.
void HttpPage::serveRequestsWithBodies()
{
    for (const auto &action : webActions()) {
        routes_.push_back({"POST", std::regex(std::string(action.pattern)), &action});
    }
    const httplib::Server::HandlerWithContentReader handler =
        guarded([this](const httplib::Request &request, httplib::Response &response,
                       const httplib::ContentReader &reader) { carryOut(request, response, reader); });
    server_.Post(".*", handler);
    server_.Put(".*", handler);
    server_.Patch(".*", handler);
    server_.Delete(".*", handler);
}

void HttpPage::carryOut(const httplib::Request &request, httplib::Response &response,
                        const httplib::ContentReader &reader)
{
    const auto text = readBody(request, response, reader);
    std::smatch path;
    const auto route = std::find_if(routes_.begin(), routes_.end(), [&](const Route &candidate) {
        return candidate.action != nullptr && request.method == "POST" &&
               std::regex_match(request.path, path, candidate.pattern);
    });
    if (route == routes_.end()) {
        refuseMethodOrPath(request, response);
        return;
    }
    if (!text.empty()) {
        requireJson(request);
    }
    const RequestBody body(text, route->action->fields);
    const std::lock_guard<HostTurns> turn(turns_);
    answer(response, 200, route->action->carryOut(session_, path, body));
}

std::string HttpPage::methodFor(const std::string &path) const
{
    const auto route = std::find_if(routes_.begin(), routes_.end(),
                                    [&](const Route &candidate) { return std::regex_match(path, candidate.pattern); });
    return route == routes_.end() ? std::string() : route->method;
}

void HttpPage::refuseMethodOrPath(const httplib::Request &request, httplib::Response &response) const
{
    const auto allowed = methodFor(request.path);
    if (!allowed.empty() && allowed != request.method) {
        response.set_header("Allow", allowed);
        refuse(response, 405, request.path + " takes " + allowed + ", not " + request.method);
    }
    else {
        refuse(response, 404,
               "this server has no " + request.path + ": it serves its page at / and its API under /api");
    }
}

void HttpPage::answerErrors(const httplib::Request &request, httplib::Response &response) const
{
    if (!response.body.empty()) {
        return;
    }
    const auto allowed = methodFor(request.path);
    if ((!allowed.empty() && allowed != request.method) || response.status == 404) {
        refuseMethodOrPath(request, response);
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
    if (!page->loopback()) {
        out << "warning: the web page listens on " << where.host
            << ", not only on this machine: anyone who can reach that address can drive this simulated server, "
               "run commands as its players, answer their forms and reload the plugin\n";
    }
    out << std::flush;
    return page;
}
