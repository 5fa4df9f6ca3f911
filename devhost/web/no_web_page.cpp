#include "web/web_page.h"

std::unique_ptr<WebPage> serveWebPage(HostSession &, HostTurns &, const std::string &, std::ostream &)
{
    throw WebError("this build of the dev host has no web front end: it needs cpp-httplib (libcpp-httplib-dev), "
                   "which only native builds with GCC's standard library can link; use the debug or release preset");
}
