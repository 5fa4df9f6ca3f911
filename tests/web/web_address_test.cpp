#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <stdexcept>
#include <string>

#include "web/web_address.h"

namespace devhost {

namespace {

struct Address {
    std::string text;
    std::string host;
    int port;
    std::string url;
};

class WebAddressParse : public testing::TestWithParam<Address> {};

TEST_P(WebAddressParse, GivesHostAndPort)
{
    const auto address = WebAddress::parse(GetParam().text);
    EXPECT_EQ(address.host, GetParam().host);
    EXPECT_EQ(address.port, GetParam().port);
    EXPECT_EQ(address.url(address.port), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressParse,
                         testing::Values(Address{"8080", "127.0.0.1", 8080, "http://127.0.0.1:8080/"},
                                         Address{"0", "127.0.0.1", 0, "http://127.0.0.1:0/"},
                                         Address{"127.0.0.5:65535", "127.0.0.5", 65535, "http://127.0.0.5:65535/"},
                                         Address{"localhost:80", "localhost", 80, "http://localhost:80/"},
                                         Address{"[::1]:8080", "::1", 8080, "http://[::1]:8080/"},
                                         Address{"0.0.0.0:8080", "0.0.0.0", 8080, "http://0.0.0.0:8080/"},
                                         Address{"[::]:8080", "::", 8080, "http://[::]:8080/"},
                                         Address{"devbox.lan:8080", "devbox.lan", 8080, "http://devbox.lan:8080/"}));

class WebAddressRefused : public testing::TestWithParam<std::string> {};

TEST_P(WebAddressRefused, NamesWhatIsWrong)
{
    EXPECT_THROW(WebAddress::parse(GetParam()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressRefused,
                         testing::Values("", "65536", "-1", "80x", "localhost:", ":8080", "::1:8080", "[]:80",
                                         "localhost:123456"));

/// A socket address from its numeric form, IPv6 when it holds a colon.
BoundAddress bound(const std::string &numeric)
{
    if (numeric.find(':') != std::string::npos) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        EXPECT_EQ(inet_pton(AF_INET6, numeric.c_str(), &address.sin6_addr), 1);
        return BoundAddress::of(reinterpret_cast<const sockaddr &>(address));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    EXPECT_EQ(inet_pton(AF_INET, numeric.c_str(), &address.sin_addr), 1);
    return BoundAddress::of(reinterpret_cast<const sockaddr &>(address));
}

struct Bound {
    std::string numeric;
    bool loopback;
    bool anyInterface;
};

class BoundAddresses : public testing::TestWithParam<Bound> {};

TEST_P(BoundAddresses, SayWhoCanReachThem)
{
    const auto address = bound(GetParam().numeric);
    EXPECT_EQ(address.numeric, GetParam().numeric);
    EXPECT_EQ(address.loopback, GetParam().loopback);
    EXPECT_EQ(address.anyInterface, GetParam().anyInterface);
}

INSTANTIATE_TEST_SUITE_P(Addresses, BoundAddresses,
                         testing::Values(Bound{"127.0.0.1", true, false}, Bound{"127.45.6.7", true, false},
                                         Bound{"::1", true, false}, Bound{"::ffff:127.0.0.1", true, false},
                                         Bound{"0.0.0.0", false, true}, Bound{"::", false, true},
                                         Bound{"192.168.1.20", false, false}, Bound{"128.0.0.1", false, false},
                                         Bound{"::ffff:192.168.1.20", false, false}));

TEST(WebAddressNames, LoopbackForLocalhostAndTheNamesUnderIt)
{
    for (const auto *host : {"localhost", "LocalHost", "localhost.", "dev.localhost", "a.b.LOCALHOST"}) {
        EXPECT_TRUE((WebAddress{host, 8080}.namesLoopback())) << host;
    }
    for (const auto *host : {"127.0.0.1", "::1", "mylocalhost", "localhost.example", "localhostx", "example"}) {
        EXPECT_FALSE((WebAddress{host, 8080}.namesLoopback())) << host;
    }
}

TEST(PageHosts, AreTheLoopbackNamesTheGivenAndTheBoundAddressWithThePort)
{
    const std::set<std::string> expected{"localhost:8080", "127.0.0.1:8080", "[::1]:8080", "devbox.lan:8080",
                                         "192.168.1.20:8080"};
    EXPECT_EQ(pageHosts(WebAddress::parse("DevBox.lan:8080"), bound("192.168.1.20"), 8080), expected);
}

TEST(PageHosts, LeaveThePortOutOnlyForPort80)
{
    const auto hosts = pageHosts(WebAddress::parse("80"), bound("127.0.0.1"), 80);
    EXPECT_EQ(hosts.count("localhost"), 1U);
    EXPECT_EQ(hosts.count("[::1]:80"), 1U);
    EXPECT_EQ(pageHosts(WebAddress::parse("8080"), bound("127.0.0.1"), 8080).count("localhost"), 0U);
}

struct ListenFailure {
    std::string address;
    int error;
    std::string why;
};

class WebAddressListenFailure : public testing::TestWithParam<ListenFailure> {};

TEST_P(WebAddressListenFailure, SaysWhyInPlainWords)
{
    EXPECT_EQ(WebAddress::parse(GetParam().address).whyNotListening(GetParam().error), GetParam().why);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, WebAddressListenFailure,
    testing::Values(ListenFailure{"1.2.3.4:0", EADDRNOTAVAIL, "1.2.3.4 is not an address of this machine"},
                    ListenFailure{"8080", EADDRINUSE, "the port is in use, perhaps by another dev host"},
                    ListenFailure{"80", EACCES,
                                  "only the administrator may listen on a port below 1024; choose a higher one"},
                    ListenFailure{"8080", EACCES, "the system does not let this user listen there"},
                    ListenFailure{"nowhere.invalid:0", 0, "the system finds no address for nowhere.invalid"},
                    ListenFailure{"8080", ENOBUFS, "No buffer space available"}));

}  // namespace

}  // namespace devhost
