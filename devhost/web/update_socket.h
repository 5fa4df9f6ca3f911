#pragma once

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstdint>
#include <memory>
#include <string>

#include "web/page_service.h"
#include "web/state_feed.h"

namespace devhost {

/// A page that follows the state over a WebSocket: sent the whole state first, then each newer version with only
/// the lines added since the last it was sent, as the page's StateFeed makes them for every page at once. One
/// message is on its way at a time and held by the feed, not copied: a page that does not take its messages gets
/// the newest update once it does, and is closed when it answers no ping or leaves a message untaken too long.
class UpdateSocket : public std::enable_shared_from_this<UpdateSocket> {
public:
    UpdateSocket(boost::beast::tcp_stream stream, PageService &page);

    /// Answers the handshake.
    void start(const PageService::Request &request);
    /// Sends the newest update if the page has heard of a newer version than the one last sent.
    void versionMoved();

private:
    void onAccepted(boost::beast::error_code error);
    void readAndDrop();
    void send(StateUpdate update);

    boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
    PageService &page_;
    boost::beast::flat_buffer received_;
    std::shared_ptr<const std::string> message_;
    boost::asio::steady_timer untaken_;
    std::uint64_t sentVersion_ = 0;
    bool open_ = false;
    bool busy_ = false;
};

}  // namespace devhost
