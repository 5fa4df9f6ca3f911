#pragma once

#include <array>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string_view>

#include "web/head_lines.h"
#include "web/page_routes.h"
#include "web/send_budget.h"

namespace devhost {

class HttpConnection;
class WebPage;

/// Every HTTP connection open, oldest first, so that an idle one can be closed for a new one when the page holds as
/// many as it may.
class OpenConnections {
public:
    using Entry = std::list<HttpConnection *>::iterator;

    Entry add(HttpConnection *connection);
    void remove(Entry entry);
    /// Those still holding a descriptor that are served, and those that are only refused.
    [[nodiscard]] std::size_t served() const;
    [[nodiscard]] std::size_t refused() const;
    /// Closes the oldest idle connection that is served, one already answered first; false when there is none.
    bool dropOldestIdle();

private:
    std::list<HttpConnection *> open_;
};

/// One connection: its one request read within a deadline and within bounds, answered, and closed. Nothing a
/// client does holds more than this connection and its answer, whose text counts against the page's budget; a
/// client whose connection is reset before its answer gives its descriptor back at once, and one that only closes
/// its sending side is answered all the same.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    /// What a connection has heard of its client while the answer is made: nothing (it waits), the end of what
    /// it sends (which a client that reads on and one that has gone both send), or a reset (it has gone).
    enum class Client : std::uint8_t {
        Waiting,
        DoneSending,
        Gone
    };
    /// Set by a connection, on the network thread; read by the thread that works on the host too.
    using ClientState = std::shared_ptr<const std::atomic<Client>>;

    /// A connection `refused` reads its request only to answer it 503: the page holds as many as it may.
    HttpConnection(boost::asio::ip::tcp::socket socket, WebPage &page, OpenConnections &open, SendBudget &budget,
                   bool refused = false);
    ~HttpConnection();
    HttpConnection(const HttpConnection &) = delete;
    HttpConnection &operator=(const HttpConnection &) = delete;

    void start();
    /// Still sending its request, or the connection is closing: nothing of the page's is waiting on it.
    [[nodiscard]] bool idle() const;
    [[nodiscard]] bool answered() const;
    [[nodiscard]] bool refused() const;
    /// Closed, and its descriptor given back.
    [[nodiscard]] bool dropped() const;
    /// Closes the connection at once, after a 503 when it has not been answered.
    void drop();

private:
    void readHead();
    void onRead(boost::beast::error_code error);
    void onHead();
    void readBody();
    void onBody(boost::beast::error_code error);
    void serve();
    /// Reads on while the page makes the answer, to hear the client end what it sends, or leave.
    void watchForLeaving();
    void onWatched(boost::beast::error_code error, std::size_t read);
    /// Gives the descriptor back, and tells the page that no one waits for the answer.
    void leave();
    void refuseUnread(boost::beast::error_code error);
    void answer(const HttpAnswer &answer);
    void prepare(const HttpAnswer &answer);
    void linger();
    void discard();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    HeadLines headLines_;
    boost::beast::http::response<boost::beast::http::span_body<const char>> response_;
    std::unique_ptr<SendBudget::Held> answerText_;
    std::array<char, 4096> discarded_{};
    std::size_t discardedBytes_ = 0;
    WebPage &page_;
    OpenConnections &open_;
    SendBudget &budget_;
    OpenConnections::Entry entry_;
    std::shared_ptr<std::atomic<Client>> client_ = std::make_shared<std::atomic<Client>>(Client::Waiting);
    bool idle_ = true;
    bool watching_ = false;
    bool answered_ = false;
    bool refused_;
    bool dropped_ = false;
};

}  // namespace devhost
