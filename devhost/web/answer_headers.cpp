#include "web/answer_headers.h"

namespace devhost {

void setAnswerHeaders(boost::beast::http::fields &headers)
{
    namespace http = boost::beast::http;
    // Beast's WebSocket handshake names Beast here unless the header is set.
    headers.set(http::field::server, "devhost");
    headers.set(http::field::cache_control, "no-store");
    // The first for browsers that predate frame-ancestors.
    headers.set(http::field::x_frame_options, "DENY");
    headers.set("Content-Security-Policy", "frame-ancestors 'none'");
}

}  // namespace devhost
