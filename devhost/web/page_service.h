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
    /// What a connection has heard of its client while the answer is made: nothing (it waits), the end of what
    /// it sends (which a client that reads on and one that has gone both send), or a reset (it has gone).
    enum class Client : std::uint8_t {
        Waiting,
        DoneSending,
        Gone
    };
    /// Set by a connection, on the network thread; read by the thread that works on the host too.
    using ClientState = std::shared_ptr<const std::atomic<Client>>;

    virtual ~PageService() = default;

    [[nodiscard]] virtual const PageRoutes &routes() const = 0;
    /// Answers a look at the state or an action; `reply` is called at most once, on the network thread: a look whose
    /// client has gone is not made, and a poll whose client is done sending waits no longer than others let it.
    virtual void serve(const RoutedRequest &routed, ClientState client, Reply reply) = 0;
    /// Whether one more page may follow the state over a WebSocket: there is room, or a page out of view would be
    /// closed for it.
    [[nodiscard]] virtual bool mayFollow() const = 0;
    /// Takes a connection over to send it each new version of the state, from its handshake request on, closing
    /// the page out of view longest when there is no room; false, and `stream` left as it is, when every page is
    /// in view.
    virtual bool follow(boost::beast::tcp_stream &stream, const Request &request) = 0;
    /// The newest update for a page that follows the state and was last sent version `seen` (StateFeed::next).
    virtual bool nextUpdate(std::uint64_t seen, StateFeed::Ready ready) = 0;
};

}  // namespace devhost
