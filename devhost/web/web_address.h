#pragma once

#include <string>
#include <string_view>

/// Where the web front end listens, from "[ADDRESS:]PORT": a host name or an IP address (an IPv6 one in
/// brackets) and a port, 0 for any free one. Without an address it is the loopback one.
struct WebAddress {
    std::string host;
    int port;

    /// Throws std::invalid_argument with what is wrong.
    static WebAddress parse(std::string_view text);
    /// Only this machine can reach it.
    [[nodiscard]] bool loopback() const;
    /// The page's address on the given port.
    [[nodiscard]] std::string url(int boundPort) const;
};
