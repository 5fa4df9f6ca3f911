#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "web/web_actions.h"

namespace devhost {

class HostSession;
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
};

/// What the server sends back: JSON, unless it is one of the page's files.
struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    /// The method a path takes, for a 405.
    std::string allow;
};

/// A JSON answer that no name in it can keep from being written.
HttpAnswer jsonAnswer(int status, const nlohmann::json &body);
HttpAnswer refusal(int status, const std::string &message);

/// A look at the state: the version the page already has and the events it has seen.
struct StatePoll {
    std::uint64_t seen = 0;
    std::optional<std::size_t> eventsSeen;
};

/// An action to carry out in a turn of the host.
struct ActionCall {
    const WebAction *action = nullptr;
    std::string path;
    std::string body;
};

/// The page asks to be sent each new version of the state over a WebSocket.
struct FollowUpdates {};

using RoutedRequest = std::variant<HttpAnswer, StatePoll, ActionCall, FollowUpdates>;

/// The page's paths, and what each request comes to before the host is touched: an answer at once (a file, a
/// refusal), a look at the state, an action, or a WebSocket to follow the state. Only the page's own names for
/// the server (`hosts`) and its own scripts are answered.
class PageRoutes {
public:
    PageRoutes(std::set<std::string> hosts, std::string url);

    [[nodiscard]] RoutedRequest route(const PageRequest &request) const;

    /// These take the host's turn, or wait for it, so the server runs them away from its connections.
    static HttpAnswer carryOut(HostSession &session, VersionedMutex &turns, const ActionCall &call);
    static nlohmann::json state(const HostSession &session, VersionedMutex &turns, const StatePoll &poll);

private:
    struct Route {
        std::string method;
        std::regex pattern;
        const WebAction *action = nullptr;
    };

    [[nodiscard]] bool fromThisPage(const PageRequest &request) const;
    [[nodiscard]] RoutedRequest routeOwn(const PageRequest &request) const;
    [[nodiscard]] HttpAnswer refuseMethodOrPath(const std::string &method, const std::string &path) const;

    std::set<std::string> hosts_;
    std::set<std::string> origins_;
    std::string url_;
    std::vector<Route> routes_;
};

}  // namespace devhost
