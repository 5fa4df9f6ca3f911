#pragma once

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace devhost {

class HostSession;
class VersionedMutex;

/// The live web page of the simulated server, served on threads of its own until it is stopped (web_server.h, in a
/// build with a web front end).
class WebPage;

/// Stops a page that serveWebPage started: its threads end and its connections close.
struct StopWebPage {
    void operator()(WebPage *page) const;
};

/// The page cannot be served: a bad address, one that cannot be listened on, or a build without a web front end.
class WebError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Serves the page at "[ADDRESS:]PORT" and says on `out` where to open it, and who else can reach it when that is
/// not only this machine. Every request acts on the session with `hostMutex` locked.
std::unique_ptr<WebPage, StopWebPage> serveWebPage(HostSession &session, VersionedMutex &hostMutex,
                                                   const std::string &address, std::ostream &out);

}  // namespace devhost
