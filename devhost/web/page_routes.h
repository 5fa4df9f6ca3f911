#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "web/path_pattern.h"
#include "web/web_actions.h"

namespace devhost {

class HostSession;
struct PageFile;
struct RequestTarget;
class VersionedMutex;

/// One request the page's server has read whole, as far as its routes look at it.
struct PageRequest {
    /// As sent, in capitals ("GET", "BREW").
    std::string method;
    std::string target;
    std::string host;
    std::optional<std::string> origin;
    std::optional<std::string> contentType;
    std::string body;
    /// It asks for a WebSocket.
    bool upgrade = false;
    std::optional<std::string> webSocketKey;
    std::optional<std::string> webSocketVersion;
};

/// What the server sends back: JSON, unless it is one of the page's files.
struct HttpAnswer {
    int status = 200;
    /// Shared by every answer that sends the same text (the state at a version, a file of the page), not copied.
    std::shared_ptr<const std::string> body;
    std::string contentType = "application/json";
    /// Headers of this answer alone (name, value): the method a path takes for a 405, the WebSocket version this
    /// server speaks for a 426.
    std::vector<std::pair<std::string, std::string>> headers;
};

/// A JSON answer that no name in it can keep from being written.
HttpAnswer jsonAnswer(int status, const nlohmann::json &body);
HttpAnswer refusal(int status, const std::string &message);

/// A look at the state: the version the page already has and the events it has seen.
struct StatePoll {
    std::uint64_t seen = 0;
    std::optional<std::size_t> eventsSeen;
};

/// An action to carry out on the host, with its lock held.
struct ActionCall {
    const WebAction *action = nullptr;
    PathParts path;
    std::string body;
};

/// The page asks to be sent each new version of the state over a WebSocket. `refused` is the answer to a request
/// that is no handshake this server takes, given once it is known that a page could follow: so a plain GET, which
/// a page's script can read, tells a page that finds no room why.
struct FollowUpdates {
    std::optional<HttpAnswer> refused;
};

using RoutedRequest = std::variant<HttpAnswer, StatePoll, ActionCall, FollowUpdates>;

/// The page's paths, and what each request comes to before the host is touched: an answer at once (a file, a
/// refusal), a look at the state, an action, or a WebSocket to follow the state. Only the page's own names for
/// the server (`hosts`) and its own scripts are answered.
class PageRoutes {
public:
    PageRoutes(std::set<std::string> hosts, std::string url);

    [[nodiscard]] RoutedRequest route(const PageRequest &request) const;

    /// Locks the host, or waits for its lock, so the server runs it away from its connections.
    static HttpAnswer carryOut(HostSession &session, VersionedMutex &hostMutex, const ActionCall &call);

private:
    struct Route {
        enum class Serves {
            File,
            State,
            Updates,
            Action
        };
        std::string method;
        PathPattern path;
        Serves serves = Serves::File;
        const PageFile *file = nullptr;
        std::shared_ptr<const std::string> fileText;
        const WebAction *action = nullptr;
    };

    [[nodiscard]] bool fromThisPage(const PageRequest &request) const;
    [[nodiscard]] RoutedRequest routeOwn(const PageRequest &request) const;
    [[nodiscard]] HttpAnswer refuseMethodOrPath(const std::string &method, const RequestTarget &target) const;

    std::set<std::string> hosts_;
    std::set<std::string> origins_;
    std::string url_;
    std::vector<Route> routes_;
};

}  // namespace devhost
