#include "web/web_address.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";
constexpr int kLastPort = 65535;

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

bool WebAddress::loopback() const
{
    return host.rfind("127.", 0) == 0 || host == "localhost" || host == "::1";
}

std::string WebAddress::url(int boundPort) const
{
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(boundPort) + "/";
}
