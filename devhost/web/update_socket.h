#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "web/state_feed.h"

namespace devhost {

/// A page that follows the state over a WebSocket: sent the whole state first, then each newer version with only
/// the lines added since the last it was sent, as the page's StateFeed makes them for every page at once. One
/// message is on its way at a time and held by the feed, not copied: a page that does not take its messages gets
/// the newest update once it does, and is closed when it answers no ping or leaves a message untaken too long.
/// The page says "shown" when it comes into view and every kShownEvery while it is, and "hidden" when it leaves
/// it; one hidden, or not shown for kUnseenLimit (a client that says nothing), may be closed for a new one.
class UpdateSocket : public std::enable_shared_from_this<UpdateSocket> {
public:
    using Clock = std::chrono::steady_clock;

    UpdateSocket(boost::beast::tcp_stream stream, StateFeed &feed);

    /// Answers the handshake.
    void start(const boost::beast::http::request<boost::beast::http::string_body> &request);
    /// Sends the newest update if the page has heard of a newer version than the one last sent.
    void versionMoved();
    /// It counts among the pages that follow: it has not been closed for a new one.
    [[nodiscard]] bool following() const;
    /// When the page was last in view, or nothing when it is not out of view long enough to be closed for another.
    [[nodiscard]] std::optional<Clock::time_point> outOfView(Clock::time_point now) const;
    /// Closes the socket, telling the page that a new one is followed in its stead; it no longer counts.
    void closeForNewPage();

private:
    void onAccepted(boost::beast::error_code error);
    void readAndDrop();
    void heard(std::string_view said);
    void send(StateUpdate update);

    boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
    StateFeed &feed_;
    boost::beast::flat_buffer received_;
    std::shared_ptr<const std::string> message_;
    boost::asio::steady_timer untaken_;
    std::uint64_t sentVersion_ = 0;
    Clock::time_point lastShown_ = Clock::now();
    bool hidden_ = false;
    bool open_ = false;
    bool busy_ = false;
    bool closedForNewPage_ = false;
};

}  // namespace devhost
