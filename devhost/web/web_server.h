#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "web/http_connection.h"
#include "web/page_limits.h"
#include "web/page_routes.h"
#include "web/send_budget.h"
#include "web/state_feed.h"
#include "web/state_texts.h"
#include "web/update_socket.h"
#include "web/web_address.h"
#include "web/web_page.h"

namespace devhost {

class HostSession;
class VersionedMutex;

/// The live web page and its server: one network thread for every connection, whatever its clients do; one thread
/// that carries out what works on the host, one request at a time; one that waits for each new version of the
/// host. What its connections ask of it, they ask on the network thread.
class WebPage {
public:
    using Reply = std::function<void(HttpAnswer)>;

    /// Listens at `address`, or throws WebError with the reason.
    WebPage(HostSession &session, VersionedMutex &hostMutex, WebAddress address);
    ~WebPage();
    WebPage(const WebPage &) = delete;
    WebPage &operator=(const WebPage &) = delete;

    /// The address to open in a browser.
    [[nodiscard]] std::string url() const;
    /// Whether only this machine can reach the page.
    [[nodiscard]] bool loopback() const;

    [[nodiscard]] const PageRoutes &routes() const;
    /// Answers a look at the state or an action; `reply` is called at most once, on the network thread: a look whose
    /// client has gone is not made, and a poll whose client is done sending waits no longer than others let it.
    void serve(const RoutedRequest &routed, HttpConnection::ClientState client, Reply reply);
    /// Whether one more page may follow the state over a WebSocket: there is room, or a page out of view would be
    /// closed for it.
    [[nodiscard]] bool mayFollow() const;
    /// Takes a connection over to send it each new version of the state, from its handshake request on, closing
    /// the page out of view longest when there is no room; false, and `stream` left as it is, when every page is
    /// in view.
    bool follow(boost::beast::tcp_stream &stream,
                const boost::beast::http::request<boost::beast::http::string_body> &request);

private:
    /// A poll waiting for a version newer than the one it has seen, until kWatchLimit.
    struct WaitingPoll {
        boost::asio::steady_timer timer;
        StatePoll poll;
        HttpConnection::ClientState client;
        Reply reply;
    };
    using Endpoints = std::vector<boost::asio::ip::tcp::endpoint>;

    [[nodiscard]] PageLimits pageLimits() const;
    /// Pages following the state now, none closed for a new one.
    [[nodiscard]] std::size_t following() const;
    /// The page that has been out of view longest, of those out of view long enough to be closed for another.
    [[nodiscard]] std::shared_ptr<UpdateSocket> outOfViewLongest() const;
    void listen();
    /// Listens on the first of the name's addresses that can be had.
    void bindFirst(const Endpoints &named);
    /// Another program's listener on one of the name's other addresses at the bound port, if there is one.
    [[nodiscard]] std::optional<WebAddress> heldElsewhere(const Endpoints &named);
    void accept();
    void pauseAccepting();
    void onAccepted(boost::beast::error_code error, boost::asio::ip::tcp::socket socket);
    /// Waits for a newer version when the poll has seen the newest and there is room, or answers it at once.
    void waitIfNewest(StatePoll poll, HttpConnection::ClientState client, Reply reply);
    /// Whether a poll may wait for a newer version: fewer wait than may, once those whose clients are done sending
    /// are answered.
    bool mayWait();
    void wait(StatePoll poll, HttpConnection::ClientState client, Reply reply);
    void lookUp(StatePoll poll, HttpConnection::ClientState client, Reply reply);
    void makeUpdate(StatePoll poll, std::function<void(StateFeed::WrittenState)> done);
    void versionMoved(std::uint64_t version);
    /// Runs `work` on the thread that works on the host, and its result's `deliver` on the network thread;
    /// neither when the client it is for has gone by then.
    template <class Work, class Deliver>
    void onHostThread(Work work, Deliver deliver, HttpConnection::ClientState client = nullptr);

    HostSession &session_;
    VersionedMutex &hostMutex_;
    WebAddress address_;
    // The lists and the budget outlive the network's context, whose end destroys the connections and sockets left
    // in it.
    SendBudget budget_;
    OpenConnections connections_;
    std::list<std::weak_ptr<UpdateSocket>> following_;
    boost::asio::io_context network_;
    // Ends before the network's context: the pages waiting in it for an update let go of their sockets first.
    StateFeed feed_{[this](StatePoll poll, std::function<void(StateFeed::WrittenState)> done) {
        makeUpdate(poll, std::move(done));
    }};
    boost::asio::ip::tcp::acceptor acceptor_{network_};
    boost::asio::steady_timer acceptPause_{network_};
    std::list<std::shared_ptr<WaitingPoll>> waiting_;
    std::optional<PageRoutes> routes_;
    StateTexts stateTexts_;
    boost::asio::thread_pool hostThread_{1};
    /// How many descriptors the page may hold for its connections and pages, and how many of those pages may hold.
    std::size_t mostServed_ = 0;
    std::size_t mostFollowing_ = 0;
    int port_ = -1;
    BoundAddress bound_;
    std::uint64_t version_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread networkThread_;
    std::thread versionThread_;
};

}  // namespace devhost
