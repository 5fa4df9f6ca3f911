#pragma once

#include <set>
#include <string>
#include <string_view>

struct sockaddr;

namespace devhost {

/// Where the web front end listens, from "[ADDRESS:]PORT": a host name or an IP address (an IPv6 one in
/// brackets) and a port, 0 for any free one. Without an address it is the loopback one.
struct WebAddress {
    std::string host;
    int port;

    /// Throws std::invalid_argument with what is wrong.
    static WebAddress parse(std::string_view text);
    /// The page's address on the given port.
    [[nodiscard]] std::string url(int boundPort) const;
    /// The host is localhost or a name under it, which a browser takes for both loopback addresses (127.0.0.1 and
    /// ::1) whatever the system resolves it to.
    [[nodiscard]] bool namesLoopback() const;
    /// Why the page cannot listen here, in words, from the errno of the bind or listen that failed; 0 when the
    /// host names no address at all.
    [[nodiscard]] std::string whyNotListening(int error) const;
};

/// The address a listening socket is bound to, as the system resolved the one it was given: what a name means
/// is decided here, never by how it is spelt.
struct BoundAddress {
    /// As inet_ntop writes it: "127.0.0.1", "::1", "0.0.0.0".
    std::string numeric;
    /// Only this machine can reach it.
    bool loopback = false;
    /// Every address of this machine's (0.0.0.0 or ::).
    bool anyInterface = false;

    /// An IPv4 or IPv6 socket address.
    static BoundAddress of(const ::sockaddr &address);
};

/// The Host headers a browser sends for the page, each with the port: the loopback names, the address as it was
/// given, the bound one, and every address of this machine's when it listens on all of them. Any other name is
/// another site's name for this machine (DNS rebinding), whatever it resolves to.
std::set<std::string> pageHosts(const WebAddress &given, const BoundAddress &bound, int port);

/// Whether a Host header is one of `hosts`, which pageHosts made; names are the same in any case.
bool namesPage(const std::set<std::string> &hosts, const std::string &host);

}  // namespace devhost
