#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "web/web_address.h"

namespace {

struct Address {
    std::string text;
    std::string host;
    int port;
    bool loopback;
    std::string url;
};

class WebAddressParse : public testing::TestWithParam<Address> {};

TEST_P(WebAddressParse, GivesHostPortAndWhoCanReachIt)
{
    const auto address = WebAddress::parse(GetParam().text);
    EXPECT_EQ(address.host, GetParam().host);
    EXPECT_EQ(address.port, GetParam().port);
    EXPECT_EQ(address.loopback(), GetParam().loopback);
    EXPECT_EQ(address.url(address.port), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebAddressParse,
    testing::Values(Address{"8080", "127.0.0.1", 8080, true, "http://127.0.0.1:8080/"},
                    Address{"0", "127.0.0.1", 0, true, "http://127.0.0.1:0/"},
                    Address{"127.0.0.5:65535", "127.0.0.5", 65535, true, "http://127.0.0.5:65535/"},
                    Address{"localhost:80", "localhost", 80, true, "http://localhost:80/"},
                    Address{"[::1]:8080", "::1", 8080, true, "http://[::1]:8080/"},
                    Address{"0.0.0.0:8080", "0.0.0.0", 8080, false, "http://0.0.0.0:8080/"},
                    Address{"[::]:8080", "::", 8080, false, "http://[::]:8080/"},
                    Address{"192.168.1.20:8080", "192.168.1.20", 8080, false, "http://192.168.1.20:8080/"},
                    Address{"devbox.lan:8080", "devbox.lan", 8080, false, "http://devbox.lan:8080/"}));

class WebAddressRefused : public testing::TestWithParam<std::string> {};

TEST_P(WebAddressRefused, NamesWhatIsWrong)
{
    EXPECT_THROW(WebAddress::parse(GetParam()), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WebAddressRefused,
                         testing::Values("", "65536", "-1", "80x", "localhost:", ":8080", "::1:8080", "[]:80",
                                         "localhost:123456"));

}  // namespace
