#include "web/http_connection.h"

#include <algorithm>
#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/range/iterator_range.hpp>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "text/visible_text.h"
#include "web/answer_headers.h"
#include "web/web_server.h"

namespace devhost {

namespace http = boost::beast::http;

namespace {

/// A browser's request head is a few hundred bytes; this leaves room for long paths and many cookies.
constexpr std::size_t kMaxHead = 16 * 1024;
/// What is asked of the socket at a time while a head comes in.
constexpr std::size_t kReadAtOnce = 4096;
/// Far more than any answer text or command line a person sends.
constexpr std::size_t kMaxBody = 64 * 1024;
/// Whole heads and bodies, however their bytes trickle in: a browser sends either at once.
constexpr std::chrono::seconds kHeadDeadline{5};
constexpr std::chrono::seconds kBodyDeadline{10};
/// For the client to take the answer, and then to close its end, before the page closes the connection.
constexpr std::chrono::seconds kAnswerDeadline{10};
constexpr std::chrono::seconds kLingerDeadline{2};
/// What is read of a closing connection, at most: the rest of a body refused part way, not a stream without end.
constexpr std::size_t kLingerBytes = 256 * 1024;

bool endOfConnection(boost::beast::error_code error)
{
    return error == http::error::end_of_stream || error == boost::asio::error::eof ||
           error == boost::asio::error::operation_aborted || error == boost::beast::error::timeout ||
           error == boost::asio::error::connection_reset || error == http::error::partial_message;
}

/// Beast refuses a second Transfer-Encoding after chunked, and either length after the other, in two words.
HttpAnswer refusalOfLength(boost::beast::error_code error, HeadLines::Length first)
{
    const bool contentLengthFirst = first == HeadLines::Length::ContentLength;
    if (error == http::error::bad_transfer_encoding ? contentLengthFirst
                                                    : first == HeadLines::Length::TransferEncoding) {
        return refusal(400, "the request gives its body's length both by Content-Length and by Transfer-Encoding");
    }
    if (error == http::error::bad_transfer_encoding) {
        return refusal(400, "the request repeats Transfer-Encoding after chunked, which HTTP/1.1 (RFC 9112) applies "
                            "once, as the last coding");
    }
    return refusal(400, "the request's Content-Length is not one number");
}

HttpAnswer refusalFor(boost::beast::error_code error, HeadLines::Length firstLength)
{
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        return refusal(431, "the request's head is larger than " + std::to_string(kMaxHead) + " bytes");
    }
    if (error == http::error::body_limit) {
        return refusal(413, "the body is larger than " + std::to_string(kMaxBody) + " bytes");
    }
    if (error == http::error::bad_content_length || error == http::error::bad_transfer_encoding) {
        return refusalOfLength(error, firstLength);
    }
    return refusal(400, "this server cannot read the request");
}

HttpAnswer busy()
{
    return refusal(503, "the dev host holds as many connections as its file descriptors allow; try again shortly");
}

HttpAnswer noRoomToFollow()
{
    return refusal(503, "as many pages as this server lets follow it already do, each in view; close one");
}

std::optional<std::string> header(const http::request<http::string_body> &request, http::field field)
{
    const auto found = request.find(field);
    return found == request.end() ? std::nullopt : std::optional<std::string>(found->value());
}

}  // namespace

OpenConnections::Entry OpenConnections::add(HttpConnection *connection)
{
    return open_.insert(open_.end(), connection);
}

void OpenConnections::remove(Entry entry)
{
    open_.erase(entry);
}

std::size_t OpenConnections::served() const
{
    return std::count_if(open_.begin(), open_.end(),
                         [](const auto *connection) { return !connection->dropped() && !connection->refused(); });
}

std::size_t OpenConnections::refused() const
{
    return std::count_if(open_.begin(), open_.end(),
                         [](const auto *connection) { return !connection->dropped() && connection->refused(); });
}

bool OpenConnections::dropOldestIdle()
{
    for (const bool answered : {true, false}) {
        for (auto *connection : open_) {
            if (connection->idle() && connection->answered() == answered && !connection->refused() &&
                !connection->dropped()) {
                connection->drop();
                return true;
            }
        }
    }
    return false;
}

HttpConnection::HttpConnection(boost::asio::ip::tcp::socket socket, WebPage &page, OpenConnections &open,
                               SendBudget &budget, bool refused)
    : stream_(std::move(socket)), buffer_(2 * kMaxHead), page_(page), open_(open), budget_(budget),
      entry_(open.add(this)), refused_(refused)
{
}

HttpConnection::~HttpConnection()
{
    open_.remove(entry_);
}

bool HttpConnection::idle() const
{
    return idle_;
}

bool HttpConnection::answered() const
{
    return answered_;
}

bool HttpConnection::refused() const
{
    return refused_;
}

bool HttpConnection::dropped() const
{
    return dropped_;
}

void HttpConnection::drop()
{
    idle_ = false;
    dropped_ = true;
    auto &socket = stream_.socket();
    boost::beast::error_code ignored;
    if (!answered_) {
        // Without waiting: nothing was written on it, so its send buffer takes a short answer whole. What the
        // client has sent is read first, as a socket closed with bytes unread is reset and the answer lost with it.
        socket.non_blocking(true, ignored);
        std::size_t read = 0;
        while (read < kLingerBytes && socket.available(ignored) > 0) {
            const auto got = socket.read_some(boost::asio::buffer(discarded_), ignored);
            if (got == 0) {
                break;
            }
            read += got;
        }
        prepare(busy());
        http::write(socket, response_, ignored);
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    }
    socket.close(ignored);
}

void HttpConnection::start()
{
    parser_.emplace();
    parser_->header_limit(kMaxHead);
    parser_->body_limit(kMaxBody);
    stream_.expires_after(kHeadDeadline);
    readHead();
}

/// Reads the head as Beast's own reading would, but sees its bytes before they are consumed: Beast takes a field
/// folded over lines as one.
void HttpConnection::readHead()
{
    // The parser refuses a head past kMaxHead, so the buffer never grows past its own limit of twice that.
    stream_.async_read_some(buffer_.prepare(kReadAtOnce),
                            [self = shared_from_this()](boost::beast::error_code error, std::size_t read) {
                                self->buffer_.commit(read);
                                self->onRead(error);
                            });
}

void HttpConnection::onRead(boost::beast::error_code error)
{
    if (error) {
        refuseUnread(error);
        return;
    }
    // Beast takes the head a line or a few at a time: the request line first, then each field whole.
    const auto used = parser_->put(buffer_.data(), error);
    // What the parser refused is left in the buffer, and its lines tell why.
    const std::string_view seen(static_cast<const char *>(buffer_.data().data()), error ? buffer_.size() : used);
    headLines_.see(seen);
    buffer_.consume(used);
    if (error == http::error::need_more) {
        readHead();
        return;
    }
    if (error) {
        refuseUnread(error);
        return;
    }
    if (headLines_.folded()) {
        answer(refusal(400, "the request's head folds a field over two lines, which HTTP/1.1 no longer allows"));
        return;
    }
    onHead();
}

void HttpConnection::onHead()
{
    if (refused_) {
        answer(busy());
        return;
    }
    const auto &request = parser_->get();
    // A second of these could say otherwise than the first, which is the one the checks would look at.
    for (const auto field : {http::field::host, http::field::origin, http::field::content_type,
                             http::field::sec_websocket_key, http::field::sec_websocket_version}) {
        if (request.count(field) > 1) {
            answer(refusal(400, "the request has more than one " + std::string(http::to_string(field)) + " header"));
            return;
        }
    }
    std::string encodings;
    for (const auto &encoding : boost::make_iterator_range(request.equal_range(http::field::transfer_encoding))) {
        encodings += (encodings.empty() ? "" : ", ") + std::string(encoding.value());
    }
    if (!encodings.empty() && !boost::beast::iequals(encodings, "chunked")) {
        answer(refusal(501, "this server reads bodies sent whole or chunked, not '" + visibleText(encodings) + "'"));
        return;
    }
    if (parser_->is_done()) {
        serve();
        return;
    }
    if (!boost::beast::iequals(request[http::field::expect], "100-continue")) {
        readBody();
        return;
    }
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    boost::asio::async_write(stream_, boost::asio::buffer(kContinue.data(), kContinue.size()),
                             [self = shared_from_this()](boost::beast::error_code written, std::size_t) {
                                 if (!written) {
                                     self->readBody();
                                 }
                             });
}

void HttpConnection::readBody()
{
    stream_.expires_after(kBodyDeadline);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](boost::beast::error_code error, std::size_t) { self->onBody(error); });
}

void HttpConnection::onBody(boost::beast::error_code error)
{
    if (error) {
        refuseUnread(error);
        return;
    }
    serve();
}

/// A request that cannot be read is answered, unless the client has gone or took too long, and the connection
/// is closed: what is left of it is never read as a request.
void HttpConnection::refuseUnread(boost::beast::error_code error)
{
    if (!endOfConnection(error)) {
        answer(refusalFor(error, headLines_.firstLength()));
    }
}

void HttpConnection::serve()
{
    idle_ = false;
    stream_.expires_never();
    const auto &request = parser_->get();
    const PageRequest asked{std::string(request.method_string()),
                            std::string(request.target()),
                            std::string(request[http::field::host]),
                            header(request, http::field::origin),
                            header(request, http::field::content_type),
                            request.body(),
                            boost::beast::websocket::is_upgrade(request),
                            header(request, http::field::sec_websocket_key),
                            header(request, http::field::sec_websocket_version)};
    auto routed = page_.routes().route(asked);
    if (auto *answered = std::get_if<HttpAnswer>(&routed)) {
        answer(*answered);
    }
    else if (auto *follow = std::get_if<FollowUpdates>(&routed)) {
        // A request that is no handshake is told first that there is no room, as a handshake would be.
        if (follow->refused) {
            answer(page_.mayFollow() ? std::move(*follow->refused) : noRoomToFollow());
        }
        else if (!page_.follow(stream_, parser_->get())) {
            answer(noRoomToFollow());
        }
    }
    else {
        // Whatever the client has done with its end since: a request read whole is carried out.
        watchForLeaving();
        page_.serve(routed, client_,
                    [self = shared_from_this()](const HttpAnswer &answered) { self->answer(answered); });
    }
}

void HttpConnection::watchForLeaving()
{
    // On the socket itself, under no deadline of the stream's: the page's answer may take its time.
    watching_ = true;
    stream_.socket().async_read_some(boost::asio::buffer(discarded_),
                                     [self = shared_from_this()](boost::beast::error_code error, std::size_t read) {
                                         self->onWatched(error, read);
                                     });
}

void HttpConnection::onWatched(boost::beast::error_code error, std::size_t read)
{
    discardedBytes_ += read;
    if (!watching_) {
        return;
    }
    if (!error && discardedBytes_ < kLingerBytes) {
        watchForLeaving();
        return;
    }
    watching_ = false;
    if (error == boost::asio::error::eof) {
        // A client that closed its sending side may still read the answer, as `nc -N` does.
        client_->store(Client::DoneSending);
    }
    else if (error && error != boost::asio::error::operation_aborted) {
        leave();
    }
}

void HttpConnection::leave()
{
    client_->store(Client::Gone);
    idle_ = false;
    dropped_ = true;
    boost::beast::error_code ignored;
    stream_.socket().close(ignored);
}

void HttpConnection::answer(const HttpAnswer &answer)
{
    if (dropped_) {
        return;
    }
    if (watching_) {
        watching_ = false;
        boost::beast::error_code ignored;
        stream_.socket().cancel(ignored);
    }
    prepare(answer);
    stream_.expires_after(kAnswerDeadline);
    http::async_write(stream_, response_, [self = shared_from_this()](boost::beast::error_code, std::size_t) {
        self->answerText_.reset();
        self->linger();
    });
}

void HttpConnection::prepare(const HttpAnswer &answer)
{
    answered_ = true;
    // Given up when its room is wanted for a newer answer: the client has not taken it for longest.
    answerText_ = budget_.take(answer.body, [this] { leave(); });
    const bool head = parser_->is_header_done() && parser_->get().method() == http::verb::head;
    response_ = {};
    response_.result(static_cast<unsigned>(answer.status));
    response_.version(11);
    setAnswerHeaders(response_);
    response_.set(http::field::content_type, answer.contentType);
    for (const auto &[name, value] : answer.headers) {
        response_.set(name, value);
    }
    response_.keep_alive(false);
    const auto &text = answerText_->text();
    response_.body() = {text.data(), text.size()};
    response_.prepare_payload();
    if (head) {
        response_.body() = {};
    }
}

/// Closes the page's end first and reads what the client still sends until it closes its own: closed at once,
/// a connection with unread bytes is reset, and the client may lose the answer.
void HttpConnection::linger()
{
    idle_ = true;
    boost::beast::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerDeadline);
    discard();
}

void HttpConnection::discard()
{
    stream_.async_read_some(boost::asio::buffer(discarded_),
                            [self = shared_from_this()](boost::beast::error_code error, std::size_t read) {
                                self->discardedBytes_ += read;
                                if (!error && self->discardedBytes_ < kLingerBytes) {
                                    self->discard();
                                }
                            });
}

}  // namespace devhost
