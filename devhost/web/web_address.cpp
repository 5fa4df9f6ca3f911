#include "web/web_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "text/ascii_lowercase.h"

namespace devhost {

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
constexpr int kLastPort = 65535;
/// The port a browser leaves out of the Host it sends.
constexpr int kDefaultHttpPort = 80;
/// Ports below this one are the administrator's alone.
constexpr int kFirstUserPort = 1024;

int parsePort(std::string_view text)
{
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int port = digits ? std::stoi(std::string(text)) : -1;
    if (port < 0 || port > kLastPort) {
        throw std::invalid_argument("the port must be a number from 0 to 65535, not '" + std::string(text) + "'");
    }
    return port;
}

/// An IPv6 address in brackets, as in a URL or a Host header.
std::string bracketed(const std::string &host)
{
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

/// The numeric form of an IPv4 or IPv6 socket address; empty for any other kind.
std::string numericAddress(const sockaddr &address)
{
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void *bytes = nullptr;
    if (address.sa_family == AF_INET) {
        bytes = &reinterpret_cast<const sockaddr_in &>(address).sin_addr;
    }
    else if (address.sa_family == AF_INET6) {
        bytes = &reinterpret_cast<const sockaddr_in6 &>(address).sin6_addr;
    }
    if (bytes == nullptr || inet_ntop(address.sa_family, bytes, text.data(), text.size()) == nullptr) {
        return {};
    }
    return text.data();
}

/// Every address of this machine's network interfaces.
std::set<std::string> interfaceAddresses()
{
    std::set<std::string> found;
    ifaddrs *interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return found;
    }
    for (const auto *interface = interfaces; interface != nullptr; interface = interface->ifa_next) {
        if (interface->ifa_addr != nullptr) {
            if (auto address = numericAddress(*interface->ifa_addr); !address.empty()) {
                found.insert(std::move(address));
            }
        }
    }
    freeifaddrs(interfaces);
    return found;
}

}  // namespace

WebAddress WebAddress::parse(std::string_view text)
{
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return WebAddress{std::string(kLoopback), parsePort(text)};
    }
    auto host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    if (host.empty() || (host.find(':') != std::string_view::npos && text.front() != '[')) {
        throw std::invalid_argument("the address before the port is missing or needs brackets: '" + std::string(text) +
                                    "'");
    }
    return WebAddress{std::string(host), parsePort(text.substr(colon + 1))};
}

std::string WebAddress::url(int boundPort) const
{
    return "http://" + bracketed(host) + ":" + std::to_string(boundPort) + "/";
}

std::string WebAddress::whyNotListening(int error) const
{
    switch (error) {
    case 0:
        return "the system finds no address for " + host;
    case EADDRNOTAVAIL:
        return host + " is not an address of this machine";
    case EADDRINUSE:
        return "the port is in use, perhaps by another dev host";
    case EACCES:
        return port > 0 && port < kFirstUserPort ? "only the administrator may listen on a port below " +
                                                       std::to_string(kFirstUserPort) + "; choose a higher one"
                                                 : "the system does not let this user listen there";
    default:
        return std::system_category().message(error);
    }
}

bool WebAddress::namesLoopback() const
{
    constexpr std::string_view kName = "localhost";
    auto name = asciiLowercase(host);
    if (name.ends_with('.')) {
        name.pop_back();
    }
    return name == kName || name.ends_with("." + std::string(kName));
}

BoundAddress BoundAddress::of(const sockaddr &address)
{
    BoundAddress bound{numericAddress(address)};
    if (address.sa_family == AF_INET) {
        const auto ip = ntohl(reinterpret_cast<const sockaddr_in &>(address).sin_addr.s_addr);
        bound.loopback = (ip >> 24U) == 127U;
        bound.anyInterface = ip == INADDR_ANY;
    }
    else if (address.sa_family == AF_INET6) {
        const auto &ip = reinterpret_cast<const sockaddr_in6 &>(address).sin6_addr;
        const bool mappedLoopback = IN6_IS_ADDR_V4MAPPED(&ip) && ip.s6_addr[12] == 127U;
        bound.loopback = IN6_IS_ADDR_LOOPBACK(&ip) || mappedLoopback;
        bound.anyInterface = IN6_IS_ADDR_UNSPECIFIED(&ip);
    }
    return bound;
}

std::set<std::string> pageHosts(const WebAddress &given, const BoundAddress &bound, int port)
{
    std::set<std::string> names{"localhost", "127.0.0.1", "::1", asciiLowercase(given.host), bound.numeric};
    if (bound.anyInterface) {
        names.merge(interfaceAddresses());
    }
    std::set<std::string> hosts;
    for (const auto &name : names) {
        hosts.insert(bracketed(name) + ":" + std::to_string(port));
        if (port == kDefaultHttpPort) {
            hosts.insert(bracketed(name));
        }
    }
    return hosts;
}

bool namesPage(const std::set<std::string> &hosts, const std::string &host)
{
    return hosts.count(asciiLowercase(host)) > 0;
}

}  // namespace devhost
