#include "web/page_routes.h"

#include <algorithm>
#include <memory>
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

/// The handshake's key: 16 bytes in base64, 24 characters of which the 22nd holds two bits and four of padding.
bool webSocketKey(std::string_view key)
{
    constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::string_view kLastOfSixteen = "AQgw";
    return key.size() == 24 && key.substr(0, 21).find_first_not_of(kBase64) == std::string_view::npos &&
           kLastOfSixteen.find(key[21]) != std::string_view::npos && key.substr(22) == "==";
}

/// A WebSocket handshake that Beast would take, checked here so that each refusal is the server's own.
std::optional<HttpAnswer> handshakeRefusal(const PageRequest &request)
{
    if (!request.upgrade) {
        return refusal(426, std::string(kUpdatesPath) + " is a WebSocket (Upgrade: websocket)");
    }
    const auto key = request.webSocketKey.value_or("");
    if (!webSocketKey(key)) {
        return refusal(400, "Sec-WebSocket-Key must be 16 bytes in base64, not '" + visibleText(key) + "'");
    }
    if (request.webSocketVersion != "13") {
        auto answer = refusal(426, "this server speaks WebSocket version 13, not '" +
                                       visibleText(request.webSocketVersion.value_or("")) + "'");
        answer.headers.emplace_back("Sec-WebSocket-Version", "13");
        return answer;
    }
    return std::nullopt;
}

}  // namespace

HttpAnswer jsonAnswer(int status, const nlohmann::json &body)
{
    // Names in a request's path can hold any bytes; they must not keep the answer from being written.
    return {status,
            std::make_shared<const std::string>(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)),
            "application/json",
            {}};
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
        routes_.push_back({"GET", PathPattern(file.path), Route::Serves::File, &file,
                           std::make_shared<const std::string>(file.content)});
    }
    routes_.push_back({"GET", PathPattern(kStatePath), Route::Serves::State, nullptr, nullptr, nullptr});
    routes_.push_back({"GET", PathPattern(kUpdatesPath), Route::Serves::Updates, nullptr, nullptr, nullptr});
    for (const auto &action : webActions()) {
        routes_.push_back({"POST", PathPattern(action.path), Route::Serves::Action, nullptr, nullptr, &action});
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
    const auto method = request.method == "HEAD" ? std::string("GET") : request.method;
    std::optional<PathParts> parts;
    const auto route = std::find_if(routes_.begin(), routes_.end(), [&](const Route &candidate) {
        return candidate.method == method && (parts = candidate.path.match(target.segments));
    });
    if (route == routes_.end()) {
        return refuseMethodOrPath(request.method, target);
    }
    switch (route->serves) {
    case Route::Serves::Action:
        requireJson(request);
        return ActionCall{route->action, *parts, request.body};
    case Route::Serves::State:
        return StatePoll{numberParam(target, "since", "a version number").value_or(0),
                         numberParam(target, "events", "a number of events")};
    case Route::Serves::Updates:
        return FollowUpdates{handshakeRefusal(request)};
    case Route::Serves::File:
        break;
    }
    return HttpAnswer{200, route->fileText, std::string(route->file->contentType), {}};
}

HttpAnswer PageRoutes::refuseMethodOrPath(const std::string &method, const RequestTarget &target) const
{
    const auto &path = target.path;
    const auto route = std::find_if(routes_.begin(), routes_.end(),
                                    [&](const Route &candidate) { return candidate.path.match(target.segments); });
    static const std::set<std::string> known{"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
    if (known.count(method) == 0) {
        return refusal(400, "this server cannot read the request (method " + visibleText(method) + ")");
    }
    if (route != routes_.end()) {
        auto answer = refusal(405, visibleText(path) + " takes " + route->method + ", not " + method);
        answer.headers.emplace_back("Allow", route->method);
        return answer;
    }
    return refusal(404, "this server has no " + visibleText(path) + ": it serves its page at / and its API under /api");
}

HttpAnswer PageRoutes::carryOut(HostSession &session, VersionedMutex &hostMutex, const ActionCall &call)
{
    try {
        const RequestBody body(call.body, call.action->fields);
        const std::lock_guard<VersionedMutex> locked(hostMutex);
        return jsonAnswer(200, call.action->carryOut(session, call.path, body));
    }
    catch (const RequestError &error) {
        return refusal(error.status(), error.what());
    }
    catch (const ActionError &error) {
        return refusal(statusFor(error.problem()), error.what());
    }
}

}  // namespace devhost
