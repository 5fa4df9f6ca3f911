#pragma once

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "web/page_service.h"

namespace devhost {

/// A page that follows the state over a WebSocket: sent the whole state first, then each newer version with only
/// the lines added since the last it was sent. One message is on its way at a time; a page that does not take
/// its messages gets the newest state once it does, or is closed when it answers no ping.
class UpdateSocket : public std::enable_shared_from_this<UpdateSocket> {
public:
    UpdateSocket(boost::beast::tcp_stream stream, PageService &page);

    /// Answers the handshake.
    void start(PageService::Request request);
    /// Sends the state again if the network thread has heard of a newer version than the one last sent.
    void versionMoved();

private:
    void onAccepted(boost::beast::error_code error);
    void readAndDrop();
    void send(nlohmann::json state);

    boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
    PageService &page_;
    boost::beast::flat_buffer received_;
    std::string message_;
    std::uint64_t sentVersion_ = 0;
    std::optional<std::size_t> eventsSent_;
    bool open_ = false;
    bool busy_ = false;
};

}  // namespace devhost
