#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <memory>
#include <string>
#include <thread>

#include "web/update_socket.h"

namespace devhost {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;

/// A feed whose state cannot be made: every look answers with an error, on the network thread.
class FailingFeed {
public:
    explicit FailingFeed(asio::io_context &network) : network_(network)
    {
        feed.versionMoved(3);
    }

    std::atomic<int> looks{0};
    StateFeed feed{[this](StatePoll, std::function<void(StateFeed::WrittenState)> done) {
        ++looks;
        asio::post(network_, [done = std::move(done)] {
            done(
                {0, 0, false, true, std::make_shared<const std::string>(R"({"error":"the state could not be made"})")});
        });
    }};

private:
    asio::io_context &network_;
};

/// One update socket on a loopback connection, served on a network thread of its own, and its client's end.
class FollowingClient : public testing::Test {
protected:
    void SetUp() override
    {
        tcp::acceptor acceptor(network_, {asio::ip::make_address("127.0.0.1"), 0});
        client_.next_layer().connect(acceptor.local_endpoint());
        auto served = acceptor.accept();
        std::thread handshake([this] { client_.handshake("127.0.0.1", "/api/updates"); });
        beast::flat_buffer buffer;
        beast::http::request<beast::http::string_body> request;
        beast::http::read(served, buffer, request);
        socket_ = std::make_shared<UpdateSocket>(beast::tcp_stream(std::move(served)), failing_.feed);
        socket_->start(request);
        networkThread_ = std::thread([this] { network_.run(); });
        handshake.join();
    }

    void TearDown() override
    {
        network_.stop();
        networkThread_.join();
    }

    std::string receive()
    {
        beast::flat_buffer buffer;
        client_.read(buffer);
        return beast::buffers_to_string(buffer.data());
    }

    asio::io_context network_;
    FailingFeed failing_{network_};
    beast::websocket::stream<tcp::socket> client_{network_};
    std::shared_ptr<UpdateSocket> socket_;
    std::thread networkThread_;
};

TEST_F(FollowingClient, StateThatFailsIsLookedAtOncePerVersion)
{
    // Each look is counted before its message is sent, and a socket that looks again does so on the network
    // thread while the next message is on its way: by the second message it would have.
    EXPECT_NE(receive().find("the state could not be made"), std::string::npos);
    asio::post(network_, [this] {
        failing_.feed.versionMoved(4);
        socket_->versionMoved();
    });
    EXPECT_NE(receive().find("the state could not be made"), std::string::npos);
    EXPECT_EQ(failing_.looks, 2) << "a socket whose state failed looked again with no newer version";
}

}  // namespace

}  // namespace devhost
