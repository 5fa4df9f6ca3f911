#pragma once

#include <nlohmann/json.hpp>

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstdint>
#include <functional>

#include "web/page_routes.h"
#include "web/state_feed.h"

namespace devhost {

/// What the connections of the page's server ask of it, all on its one network thread.
class PageService {
public:
    using Reply = std::function<void(HttpAnswer)>;
    using Request = boost::beast::http::request<boost::beast::http::string_body>;

    virtual ~PageService() = default;

    [[nodiscard]] virtual const PageRoutes &routes() const = 0;
    /// Answers a look at the state or an action; `reply` is called once, on the network thread.
    virtual void serve(const RoutedRequest &routed, Reply reply) = 0;
    /// Whether one more page may follow the state over a WebSocket.
    [[nodiscard]] virtual bool mayFollow() const = 0;
    /// Takes a connection over to send it each new version of the state, from its handshake request on.
    virtual void follow(boost::beast::tcp_stream stream, Request request) = 0;
    /// The newest update for a page that follows the state and was last sent version `seen` (StateFeed::next).
    virtual bool nextUpdate(std::uint64_t seen, StateFeed::Ready ready) = 0;
};

}  // namespace devhost
