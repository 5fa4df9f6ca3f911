#include "web/update_socket.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/role.hpp>
#include <chrono>
#include <utility>

#include "web/answer_headers.h"
#include "web/page_limits.h"

namespace devhost {

namespace websocket = boost::beast::websocket;

namespace {

/// The page sends nothing but the pongs a browser sends by itself.
constexpr std::size_t kLargestMessage = 1024;
/// A browser takes even the largest state (some MiB) within a second on this machine; a page that leaves one
/// untaken this long is not reading, though it may still send, which keeps the pings' timeout from closing it.
constexpr std::chrono::seconds kTakeLimit{30};
/// The close code that tells the page another is followed in its stead (4000 to 4999 are the application's own).
constexpr std::uint16_t kClosedForNewPage = 4000;

}  // namespace

UpdateSocket::UpdateSocket(boost::beast::tcp_stream stream, StateFeed &feed)
    : socket_(std::move(stream)), feed_(feed), untaken_(socket_.get_executor())
{
}

void UpdateSocket::start(const boost::beast::http::request<boost::beast::http::string_body> &request)
{
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = std::chrono::seconds(5);
    // A ping after 10 s without a word from the page; closed when no pong has come back 10 s later.
    timeouts.idle_timeout = std::chrono::seconds(20);
    timeouts.keep_alive_pings = true;
    boost::beast::get_lowest_layer(socket_).expires_never();
    socket_.set_option(timeouts);
    socket_.set_option(
        websocket::stream_base::decorator([](websocket::response_type &response) { setAnswerHeaders(response); }));
    socket_.read_message_max(kLargestMessage);
    socket_.async_accept(request,
                         [self = shared_from_this()](boost::beast::error_code error) { self->onAccepted(error); });
}

void UpdateSocket::onAccepted(boost::beast::error_code error)
{
    if (error) {
        return;
    }
    open_ = true;
    readAndDrop();
    versionMoved();
}

void UpdateSocket::readAndDrop()
{
    socket_.async_read(received_, [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
        if (error) {
            self->open_ = false;
            return;
        }
        self->heard(boost::beast::buffers_to_string(self->received_.data()));
        self->received_.clear();
        self->readAndDrop();
    });
}

void UpdateSocket::heard(std::string_view said)
{
    if (said == "shown") {
        hidden_ = false;
        lastShown_ = Clock::now();
    }
    else if (said == "hidden") {
        hidden_ = true;
    }
}

bool UpdateSocket::following() const
{
    return !closedForNewPage_;
}

std::optional<UpdateSocket::Clock::time_point> UpdateSocket::outOfView(Clock::time_point now) const
{
    if (closedForNewPage_ || !open_ || (!hidden_ && now - lastShown_ < kUnseenLimit)) {
        return std::nullopt;
    }
    return lastShown_;
}

void UpdateSocket::closeForNewPage()
{
    closedForNewPage_ = true;
    websocket::close_reason reason(kClosedForNewPage);
    reason.reason = "another page took this one's place while it was out of view";
    socket_.async_close(reason, [self = shared_from_this()](boost::beast::error_code) {});
}

void UpdateSocket::versionMoved()
{
    if (!open_ || busy_ || closedForNewPage_) {
        return;
    }
    busy_ = true;
    busy_ =
        feed_.next(sentVersion_, [self = shared_from_this()](StateUpdate update) { self->send(std::move(update)); });
}

void UpdateSocket::send(StateUpdate update)
{
    sentVersion_ = update.version;
    message_ = std::move(update.text);
    untaken_.expires_after(kTakeLimit);
    untaken_.async_wait([weak = weak_from_this()](boost::beast::error_code error) {
        const auto self = weak.lock();
        if (!error && self) {
            boost::beast::get_lowest_layer(self->socket_).close();
        }
    });
    socket_.text(true);
    socket_.async_write(boost::asio::buffer(*message_),
                        [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
                            self->untaken_.cancel();
                            self->message_.reset();
                            self->busy_ = false;
                            if (error) {
                                self->open_ = false;
                                return;
                            }
                            self->versionMoved();
                        });
}

}  // namespace devhost
