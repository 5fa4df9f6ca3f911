#include "web/web_server.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "session/host_session.h"
#include "session/versioned_mutex.h"
#include "text/visible_text.h"
#include "web/http_connection.h"
#include "web/page_limits.h"
#include "web/page_routes.h"
#include "web/send_budget.h"
#include "web/state_feed.h"
#include "web/state_texts.h"
#include "web/update_socket.h"
#include "web/web_address.h"

namespace devhost {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

/// Descriptors the page never takes, beyond those open when it starts: a reload opens the plugin's file, its
/// copy and the copy again to load it, the plugin what it opens itself, and the console's line editor its terminal.
constexpr std::size_t kDescriptorsKept = 16;
/// Connections that may be refused with a 503 at once, their requests read first so that the answer arrives.
constexpr std::size_t kRefusedAtOnce = 4;
constexpr std::size_t kMostConnections = 4096;
/// How long the page stops taking connections when it, or the system, has no descriptor left for one.
constexpr std::chrono::milliseconds kAcceptPause{100};
/// Ports the system is asked for when the one it chose is taken on another of the name's addresses.
constexpr int kChosenPortTries = 16;
/// Bytes of answers the page holds for clients that have not taken them: some tens of the largest states.
constexpr std::size_t kSendBudget = 256 * 1024 * 1024;

/// How many descriptors the page may hold for its connections and pages, and how many of those pages may hold.
struct ConnectionLimits {
    std::size_t served;
    std::size_t following;
};

/// Descriptors open now, less the one that lists them.
std::size_t descriptorsOpen()
{
    std::error_code error;
    std::size_t open = 0;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end; !error && entry != end;
         entry.increment(error)) {
        ++open;
    }
    return open > 0 ? open - 1 : 0;
}

/// As many connections as the process's descriptors leave room for, beside those open and those it keeps; half
/// of them at most for the pages that follow, so that requests are still served beside them.
ConnectionLimits connectionLimits()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const auto descriptors = static_cast<std::size_t>(limit.rlim_cur);
    const auto kept = descriptorsOpen() + kDescriptorsKept + kRefusedAtOnce;
    const auto served = std::clamp(descriptors > kept ? descriptors - kept : 0, std::size_t{2}, kMostConnections);
    return {served, std::min(kFollowingPages, served / 2)};
}

/// What the address's host stands for, in the order the system resolves it: for localhost, both loopback
/// addresses too, as a browser may take either.
std::vector<tcp::endpoint> namedAddresses(const WebAddress &address)
{
    asio::io_context resolving;
    tcp::resolver resolver(resolving);
    boost::beast::error_code error;
    const auto port = static_cast<std::uint16_t>(address.port);
    std::vector<tcp::endpoint> named;
    for (const auto &entry : resolver.resolve(address.host, std::to_string(port), tcp::resolver::passive, error)) {
        named.push_back(entry.endpoint());
    }
    if (address.namesLoopback()) {
        for (const auto &loopback : {asio::ip::address(asio::ip::address_v4::loopback()),
                                     asio::ip::address(asio::ip::address_v6::loopback())}) {
            if (std::find(named.begin(), named.end(), tcp::endpoint(loopback, port)) == named.end()) {
                named.emplace_back(loopback, port);
            }
        }
    }
    return named;
}

}  // namespace

WebPage::WebPage(HostSession &session, VersionedMutex &hostMutex, WebAddress address)
    : session_(session), hostMutex_(hostMutex), address_(std::move(address)), budget_(kSendBudget)
{
    listen();
    const auto limits = connectionLimits();
    mostServed_ = limits.served;
    mostFollowing_ = limits.following;
    accept();
    networkThread_ = std::thread([this] { network_.run(); });
    versionThread_ = std::thread([this] {
        std::uint64_t seen = 0;
        while (!stopping_) {
            seen = hostMutex_.watch(seen, kWatchLimit, [](std::uint64_t version) { return version; });
            asio::post(network_, [this, seen] { versionMoved(seen); });
        }
    });
}

WebPage::~WebPage()
{
    stopping_ = true;
    hostMutex_.stopWatching();
    versionThread_.join();
    network_.stop();
    networkThread_.join();
    hostThread_.stop();
    hostThread_.join();
}

void WebPage::listen()
{
    const auto named = namedAddresses(address_);
    // A port the system chose may be taken on another address, and any other port does as well. The ports passed
    // over stay bound until one is found, so that the system cannot choose them again.
    std::vector<tcp::acceptor> passedOver;
    for (int tries = 1;; ++tries) {
        bindFirst(named);
        const auto held = heldElsewhere(named);
        if (!held) {
            break;
        }
        if (address_.port == 0 && tries < kChosenPortTries) {
            passedOver.push_back(std::move(acceptor_));
            acceptor_ = tcp::acceptor(network_);
            continue;
        }
        throw WebError("cannot listen on " + url() + ": another program listens at " + held->url(port_) + ", which " +
                       address_.host + " names too, so a browser could reach that program instead");
    }
    routes_.emplace(pageHosts(address_, bound_, port_), url());
}

void WebPage::bindFirst(const Endpoints &named)
{
    boost::beast::error_code error;
    // The first address's failure, or a port in use on any: the one a person can do something about.
    boost::beast::error_code failure;
    for (const auto &endpoint : named) {
        acceptor_.close(error);
        acceptor_.open(endpoint.protocol(), error);
        // Without SO_REUSEPORT, which would let a second dev host share the port.
        acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
        acceptor_.bind(endpoint, error);
        if (!error) {
            acceptor_.listen(tcp::socket::max_listen_connections, error);
        }
        if (!error) {
            break;
        }
        if (!failure || error == asio::error::address_in_use) {
            failure = error;
        }
    }
    if (error || named.empty()) {
        throw WebError("cannot listen on " + address_.url(address_.port) + ": " +
                       address_.whyNotListening(failure.value()));
    }
    const auto local = acceptor_.local_endpoint();
    port_ = local.port();
    bound_ = BoundAddress::of(*local.data());
}

std::optional<WebAddress> WebPage::heldElsewhere(const Endpoints &named)
{
    // A name for several addresses: a browser picks one, so another program on any of them could get the page's
    // requests.
    const auto local = acceptor_.local_endpoint();
    for (const auto &endpoint : named) {
        const tcp::endpoint other(endpoint.address(), local.port());
        if (other == local) {
            continue;
        }
        boost::beast::error_code error;
        tcp::acceptor probe(network_);
        probe.open(other.protocol(), error);
        probe.set_option(tcp::acceptor::reuse_address(true), error);
        probe.bind(other, error);
        if (error == asio::error::address_in_use) {
            return WebAddress{BoundAddress::of(*other.data()).numeric, port_};
        }
    }
    return std::nullopt;
}

std::string WebPage::url() const
{
    return address_.url(port_);
}

bool WebPage::loopback() const
{
    return bound_.loopback;
}

const PageRoutes &WebPage::routes() const
{
    return *routes_;
}

void WebPage::accept()
{
    if (connections_.refused() >= kRefusedAtOnce) {
        pauseAccepting();
        return;
    }
    acceptor_.async_accept(
        network_, [this](boost::beast::error_code error, tcp::socket socket) { onAccepted(error, std::move(socket)); });
}

void WebPage::pauseAccepting()
{
    acceptPause_.expires_after(kAcceptPause);
    acceptPause_.async_wait([this](boost::beast::error_code) { accept(); });
}

void WebPage::onAccepted(boost::beast::error_code error, tcp::socket socket)
{
    if (error == asio::error::operation_aborted) {
        return;
    }
    if (error) {
        // Out of descriptors: one held by an idle client is given up, or the page waits for one to be freed.
        if (!connections_.dropOldestIdle()) {
            pauseAccepting();
            return;
        }
    }
    else {
        const bool full = connections_.served() + following() >= mostServed_ && !connections_.dropOldestIdle();
        std::make_shared<HttpConnection>(std::move(socket), *this, connections_, budget_, full)->start();
    }
    accept();
}

template <class Work, class Deliver>
void WebPage::onHostThread(Work work, Deliver deliver, HttpConnection::ClientState client)
{
    asio::post(hostThread_,
               [this, work = std::move(work), deliver = std::move(deliver), client = std::move(client)]() mutable {
                   // The network thread alone lets go of what the delivery holds.
                   if (client && *client == HttpConnection::Client::Gone) {
                       asio::post(network_, [deliver = std::move(deliver)] {});
                       return;
                   }
                   auto result = work();
                   asio::post(network_, [deliver = std::move(deliver), result = std::move(result)]() mutable {
                       deliver(std::move(result));
                   });
               });
}

void WebPage::serve(const RoutedRequest &routed, HttpConnection::ClientState client, Reply reply)
{
    if (const auto *poll = std::get_if<StatePoll>(&routed)) {
        if (poll->seen <= version_) {
            waitIfNewest(*poll, std::move(client), std::move(reply));
            return;
        }
        // A version this thread has not heard of yet, or one the host never had: a page left open from an earlier
        // dev host on the same port, which is answered at once.
        onHostThread(
            [this] { return hostMutex_.watch(0, std::chrono::milliseconds(0), [](auto version) { return version; }); },
            [this, poll = *poll, client, reply = std::move(reply)](std::uint64_t hostVersion) mutable {
                if (poll.seen > hostVersion) {
                    lookUp(poll, std::move(client), std::move(reply));
                }
                else {
                    waitIfNewest(poll, std::move(client), std::move(reply));
                }
            },
            client);
        return;
    }
    // An action read whole is carried out, whether its client waits for the answer or not, as a server that has
    // begun it would: what it does must not depend on when the client closes.
    const auto call = std::get<ActionCall>(routed);
    onHostThread(
        [this, call] {
            try {
                return PageRoutes::carryOut(session_, hostMutex_, call);
            }
            catch (const std::exception &error) {
                return refusal(500, "the dev host could not carry out the request: " + visibleText(error.what()));
            }
        },
        std::move(reply));
}

void WebPage::waitIfNewest(StatePoll poll, HttpConnection::ClientState client, Reply reply)
{
    if (poll.seen != 0 && poll.seen >= version_ && mayWait()) {
        wait(poll, std::move(client), std::move(reply));
    }
    else {
        lookUp(poll, std::move(client), std::move(reply));
    }
}

bool WebPage::mayWait()
{
    for (auto poll = waiting_.begin(); poll != waiting_.end() && waiting_.size() >= kWaitingPolls;) {
        // A client that has closed its end may have gone altogether: it is answered now rather than kept waiting.
        const bool doneSending = (*poll)->client->load() != HttpConnection::Client::Waiting;
        if (doneSending) {
            (*poll)->timer.cancel();
        }
        poll = doneSending ? waiting_.erase(poll) : std::next(poll);
    }
    return waiting_.size() < kWaitingPolls;
}

void WebPage::wait(StatePoll poll, HttpConnection::ClientState client, Reply reply)
{
    auto waiting = std::make_shared<WaitingPoll>(
        WaitingPoll{asio::steady_timer(network_), poll, std::move(client), std::move(reply)});
    waiting_.push_back(waiting);
    waiting->timer.expires_after(kWatchLimit);
    // Cancelled when a newer version comes, or run out: either way the poll is answered.
    waiting->timer.async_wait([this, waiting](boost::beast::error_code) {
        waiting_.remove(waiting);
        lookUp(waiting->poll, waiting->client, std::move(waiting->reply));
    });
}

void WebPage::lookUp(StatePoll poll, HttpConnection::ClientState client, Reply reply)
{
    onHostThread([this, poll] { return stateTexts_.text(session_, hostMutex_, poll, pageLimits()); },
                 [reply = std::move(reply)](StateFeed::WrittenState state) {
                     reply(HttpAnswer{200, std::move(state.text), "application/json", {}});
                 },
                 std::move(client));
}

PageLimits WebPage::pageLimits() const
{
    return {.followingPages = mostFollowing_};
}

std::size_t WebPage::following() const
{
    return std::count_if(following_.begin(), following_.end(), [](const auto &page) {
        const auto live = page.lock();
        return live && live->following();
    });
}

std::shared_ptr<UpdateSocket> WebPage::outOfViewLongest() const
{
    const auto now = UpdateSocket::Clock::now();
    std::shared_ptr<UpdateSocket> longest;
    std::optional<UpdateSocket::Clock::time_point> since;
    for (const auto &page : following_) {
        const auto live = page.lock();
        const auto out = live ? live->outOfView(now) : std::nullopt;
        if (out && (!since || *out < *since)) {
            longest = live;
            since = out;
        }
    }
    return longest;
}

bool WebPage::mayFollow() const
{
    return following() < mostFollowing_ || outOfViewLongest() != nullptr;
}

bool WebPage::follow(boost::beast::tcp_stream &stream,
                     const boost::beast::http::request<boost::beast::http::string_body> &request)
{
    following_.remove_if([](const auto &page) { return page.expired(); });
    if (following() >= mostFollowing_) {
        const auto longest = outOfViewLongest();
        if (!longest) {
            return false;
        }
        longest->closeForNewPage();
    }
    auto page = std::make_shared<UpdateSocket>(std::move(stream), feed_);
    following_.push_back(page);
    page->start(request);
    return true;
}

void WebPage::makeUpdate(StatePoll poll, std::function<void(StateFeed::WrittenState)> done)
{
    onHostThread([this, poll] { return stateTexts_.text(session_, hostMutex_, poll, pageLimits()); }, std::move(done));
}

void WebPage::versionMoved(std::uint64_t version)
{
    if (version <= version_) {
        return;
    }
    version_ = version;
    feed_.versionMoved(version);
    for (const auto &poll : waiting_) {
        if (poll->poll.seen < version) {
            poll->timer.cancel();
        }
    }
    following_.remove_if([](const auto &page) { return page.expired(); });
    for (const auto &page : following_) {
        if (const auto live = page.lock()) {
            live->versionMoved();
        }
    }
}

void StopWebPage::operator()(WebPage *page) const
{
    std::default_delete<WebPage>()(page);
}

std::unique_ptr<WebPage, StopWebPage> serveWebPage(HostSession &session, VersionedMutex &hostMutex,
                                                   const std::string &address, std::ostream &out)
{
    WebAddress where;
    try {
        where = WebAddress::parse(address);
    }
    catch (const std::invalid_argument &error) {
        throw WebError(std::string("--web ") + address + ": " + error.what());
    }
    std::unique_ptr<WebPage, StopWebPage> page(new WebPage(session, hostMutex, where));
    out << "web page: " << page->url() << " (open it in a browser; it follows this session live)\n";
    if (!page->loopback()) {
        out << "warning: the web page listens on " << where.host
            << ", not only on this machine: anyone who can reach that address can drive this simulated server, "
               "run commands as its players, answer their forms and reload the plugin\n";
    }
    out << std::flush;
    return page;
}

}  // namespace devhost
