#include "web/update_socket.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/core/role.hpp>
#include <chrono>
#include <utility>

#include "web/answer_headers.h"

namespace devhost {

namespace websocket = boost::beast::websocket;

namespace {

/// The page sends nothing but the pongs a browser sends by itself.
constexpr std::size_t kLargestMessage = 1024;

}  // namespace

UpdateSocket::UpdateSocket(boost::beast::tcp_stream stream, PageService &page) : socket_(std::move(stream)), page_(page)
{
}

void UpdateSocket::start(PageService::Request request)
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
    busy_ = true;
    page_.lookUp({}, [self = shared_from_this()](nlohmann::json state) { self->send(std::move(state)); });
}

void UpdateSocket::readAndDrop()
{
    socket_.async_read(received_, [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
        if (error) {
            self->open_ = false;
            return;
        }
        self->received_.clear();
        self->readAndDrop();
    });
}

void UpdateSocket::versionMoved()
{
    if (!open_ || busy_ || page_.version() <= sentVersion_) {
        return;
    }
    busy_ = true;
    page_.lookUp({sentVersion_, eventsSent_},
                 [self = shared_from_this()](nlohmann::json state) { self->send(std::move(state)); });
}

void UpdateSocket::send(nlohmann::json state)
{
    // A state that could not be made (an error) carries neither, and the next one must still follow the last sent.
    sentVersion_ = state.value("version", sentVersion_);
    if (state.contains("events")) {
        eventsSent_ = state.at("events").get<std::size_t>();
    }
    message_ = state.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    socket_.text(true);
    socket_.async_write(boost::asio::buffer(message_),
                        [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
                            self->busy_ = false;
                            if (error) {
                                self->open_ = false;
                                return;
                            }
                            self->versionMoved();
                        });
}

}  // namespace devhost
