#pragma once

#include <boost/beast/http/fields.hpp>

namespace devhost {

/// The headers every answer of the page's server carries, a WebSocket handshake's too: kept by no cache, framed by no
/// other page (a framed "reload plugin" button is one click away from a reload), and naming no library.
void setAnswerHeaders(boost::beast::http::fields &headers);

}  // namespace devhost
