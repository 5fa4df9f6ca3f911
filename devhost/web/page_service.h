#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstdint>
#include <functional>
#include <memory>

#include "web/page_routes.h"
#include "web/state_feed.h"

namespace devhost {

/// What the connections of the page's server ask of it, all on its one network thread.
class PageService {
public:
    using Reply = std::function<void(HttpAnswer)>;
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    /// Set by a connection, on the network thread, when its client has gone before its answer; read by the thread
    /// that takes turns too.
    using ClientGone = std::shared_ptr<const std::atomic<bool>>;

    virtual ~PageService() = default;

    [[nodiscard]] virtual const PageRoutes &routes() const = 0;
    /// Answers a look at the state or an action; `reply` is called at most once, on the network thread: a look whose
    /// client has gone is not made.
    virtual void serve(const RoutedRequest &routed, ClientGone gone, Reply reply) = 0;
    /// Whether one more page may follow the state over a WebSocket: there is room, or a page out of view would make
    /// way for it.
    [[nodiscard]] virtual bool mayFollow() const = 0;
    /// Takes a connection over to send it each new version of the state, from its handshake request on; the page
    /// out of view longest makes way for it when there is no room.
    virtual void follow(boost::beast::tcp_stream stream, Request request) = 0;
    /// The newest update for a page that follows the state and was last sent version `seen` (StateFeed::next).
    virtual bool nextUpdate(std::uint64_t seen, StateFeed::Ready ready) = 0;
};

}  // namespace devhost
