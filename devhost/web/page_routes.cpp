#include "web/page_routes.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>

#include "session/action_error.h"
#include "session/versioned_mutex.h"
#include "text/ascii_lowercase.h"
#include "text/visible_text.h"
#include "web/page_files.h"
#include "web/request_body.h"
#include "web/request_error.h"
#include "web/request_target.h"
#include "web/web_address.h"
#include "web/web_state.h"

namespace devhost {

namespace {

constexpr const char *kStatePath = "/api/state";
constexpr const char *kUpdatesPath = "/api/updates";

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
    // A plugin file that cannot be loaded again.
    case ActionError::Problem::LoadFailed:
        return 500;
    }
    return 400;
}

/// The whole number given as the query's parameter `name`, or nothing when it is not given.
std::optional<std::uint64_t> numberParam(const RequestTarget &target, const std::string &name, const std::string &what)
{
    const auto text = target.param(name);
    if (!text) {
        return std::nullopt;
    }
    if (text->empty() || text->size() > 19 || text->find_first_not_of("0123456789") != std::string::npos) {
        throw RequestError(400, name + " must be " + what + ", not '" + visibleText(*text) + "'");
    }
    return std::stoull(*text);
}

/// The media type without its parameters ("application/json; charset=utf-8"), which is named in any case.
std::string mediaType(const std::string &contentType)
{
    const auto type = contentType.substr(0, contentType.find(';'));
    const auto first = type.find_first_not_of(" \t");
    const auto last = type.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : asciiLowercase(type.substr(first, last - first + 1));
}

/// A page elsewhere in the same browser may post to this one; a body is taken only as JSON, which such a page
/// cannot send without asking first.
void requireJson(const PageRequest &request)
{
    const auto type = request.contentType.value_or("");
    if (mediaType(type) != "application/json") {
        throw RequestError(415, "an action's body must be JSON (Content-Type: application/json), not '" +
                                    visibleText(type) + "'");
    }
}

/// A pattern that matches the path alone: the page's file names have dots, which a pattern takes for any character.
std::regex only(std::string_view path)
{
    std::string pattern;
    for (const char character : path) {
        pattern += character == '.' ? std::string("\\.") : std::string(1, character);
    }
    return std::regex(pattern);
}

}  // namespace

HttpAnswer jsonAnswer(int status, const nlohmann::json &body)
{
    // Names in a request's path can hold any bytes; they must not keep the answer from being written.
    return {status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json", {}};
}

HttpAnswer refusal(int status, const std::string &message)
{
    return jsonAnswer(status, {{"error", message}});
}

PageRoutes::PageRoutes(std::set<std::string> hosts, std::string url) : hosts_(std::move(hosts)), url_(std::move(url))
{
    for (const auto &host : hosts_) {
        origins_.insert("http://" + host);
    }
    for (const auto &file : pageFiles()) {
        routes_.push_back({"GET", only(file.path)});
    }
    routes_.push_back({"GET", only(kStatePath)});
    routes_.push_back({"GET", only(kUpdatesPath)});
    for (const auto &action : webActions()) {
        routes_.push_back({"POST", std::regex(std::string(action.pattern)), &action});
    }
}

/// The page's own name for the server, and no other site's script: another name is DNS rebinding, and a page
/// elsewhere in the browser says where it is from.
bool PageRoutes::fromThisPage(const PageRequest &request) const
{
    return namesPage(hosts_, request.host) && (!request.origin || origins_.count(*request.origin) > 0);
}

RoutedRequest PageRoutes::route(const PageRequest &request) const
{
    if (!fromThisPage(request)) {
        return refusal(403, "this page answers only at " + url_ + " and to its own scripts");
    }
    try {
        return routeOwn(request);
    }
    catch (const RequestError &error) {
        return refusal(error.status(), error.what());
    }
}

RoutedRequest PageRoutes::routeOwn(const PageRequest &request) const
{
    const auto target = RequestTarget::parse(request.target);
    const auto &path = target.path;
    const auto method = request.method == "HEAD" ? std::string("GET") : request.method;
    const auto route = std::find_if(routes_.begin(), routes_.end(), [&](const Route &candidate) {
        return candidate.method == method && std::regex_match(path, candidate.pattern);
    });
    if (route == routes_.end()) {
        return refuseMethodOrPath(request.method, path);
    }
    if (route->action != nullptr) {
        if (!request.body.empty()) {
            requireJson(request);
        }
        return ActionCall{route->action, path, request.body};
    }
    if (path == kStatePath) {
        return StatePoll{numberParam(target, "since", "a version number").value_or(0),
                         numberParam(target, "events", "a number of events")};
    }
    if (path == kUpdatesPath) {
        if (!request.upgrade) {
            return refusal(426, std::string(kUpdatesPath) + " is a WebSocket (Upgrade: websocket)");
        }
        return FollowUpdates{};
    }
    const auto file = std::find_if(pageFiles().begin(), pageFiles().end(),
                                   [&](const PageFile &candidate) { return candidate.path == path; });
    return HttpAnswer{200, std::string(file->content), std::string(file->contentType), {}};
}

HttpAnswer PageRoutes::refuseMethodOrPath(const std::string &method, const std::string &path) const
{
    const auto route = std::find_if(routes_.begin(), routes_.end(),
                                    [&](const Route &candidate) { return std::regex_match(path, candidate.pattern); });
    static const std::set<std::string> known{"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
    if (known.count(method) == 0) {
        return refusal(400, "this server cannot read the request (method " + visibleText(method) + ")");
    }
    if (route != routes_.end()) {
        auto answer = refusal(405, visibleText(path) + " takes " + route->method + ", not " + method);
        answer.allow = route->method;
        return answer;
    }
    return refusal(404, "this server has no " + visibleText(path) + ": it serves its page at / and its API under /api");
}

HttpAnswer PageRoutes::carryOut(HostSession &session, VersionedMutex &turns, const ActionCall &call)
{
    try {
        std::smatch path;
        std::regex_match(call.path, path, std::regex(std::string(call.action->pattern)));
        const RequestBody body(call.body, call.action->fields);
        const std::lock_guard<VersionedMutex> turn(turns);
        return jsonAnswer(200, call.action->carryOut(session, path, body));
    }
    catch (const RequestError &error) {
        return refusal(error.status(), error.what());
    }
    catch (const ActionError &error) {
        return refusal(statusFor(error.problem()), error.what());
    }
}

nlohmann::json PageRoutes::state(const HostSession &session, VersionedMutex &turns, const StatePoll &poll)
{
    return turns.watch(poll.seen, std::chrono::milliseconds(0),
                       [&](std::uint64_t version) { return webState(session, version, poll.eventsSeen); });
}

}  // namespace devhost
